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
}
