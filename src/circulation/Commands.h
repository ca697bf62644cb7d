#pragma once

class MainWindow;

// Enables and connects this area's menu entries and tool buttons (registered with the
// shell at start, see app/Areas).
void wireCirculationCommands(MainWindow &ana);
