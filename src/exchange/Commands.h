#pragma once

class MainWindow;

// The "Excel'den Al/Ver" menu: book list, member list, the overdue list.
void wireExchangeCommands(MainWindow &ana);
