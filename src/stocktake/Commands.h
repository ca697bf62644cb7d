#pragma once

class MainWindow;

// "Kitap Ver/Al" → "Kitap Sayımı", usable whenever the desk is.
void wireStocktakeCommands(MainWindow &ana);
