#pragma once

class MainWindow;

// "Kelime Islem Editörü" and the "Editor" tool button show the word processor.
void wireWriterCommands(MainWindow &ana);
