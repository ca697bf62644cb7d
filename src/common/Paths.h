#pragma once
#include <QString>

// The fixed Windows folders of the program map to one root R: $DAVRIK_ROOT when set,
// else a per-user data folder (C:\DAVRIK on Windows).
namespace Paths {
QString root();            // R/, always ending in '/'
QString serverFile();      // R/Sunucu.TXT
QString dataDir();         // R/Data/
QString databaseFile();    // R/Data/DAVRIKDB.FDB
QString reportDir();       // R/Rapor/
QString backupHistory();   // R/Data/Yedek.dat
// The user's own lock folder for the embedded engine (created, mode 0700):
// $XDG_RUNTIME_DIR/davrik-firebird, else <temp>/davrik-firebird-<uid>. Empty when
// none can be had (then the engine's default is used).
QString engineLockFolder();
}
