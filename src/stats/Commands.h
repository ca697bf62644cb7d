#pragma once

class MainWindow;

// Enables and connects the reading statistics and the program statistics (registered
// with the shell at start, see app/Areas).
void wireStatsCommands(MainWindow &ana);
