#pragma once

class MainWindow;

// The administrator's windows: accounts, login log, backup and restore, clearing,
// library information and the SQL tool.
void wireMaintenanceCommands(MainWindow &ana);

// Whether the logged-in operator is an administrator (level 100): backup, restore,
// clearing and the SQL tool are for administrators only.
bool administrator();

// Lets go of the attachments the maintenance windows hold of their own (the SQL tool's),
// before the database is replaced.
void closeOwnAttachments();
