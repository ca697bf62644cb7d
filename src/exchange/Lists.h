#pragma once
#include "Export.h"
#include "Import.h"

namespace exchange {

// The export of a whole list (books or members): its sheet and its statement. The window
// and the command line write the same.
struct ListExport {
    SheetLayout layout;
    QString sql;
};
ListExport listExport(ListKind kind);
// The member list's statement (the export page's preview shows it too).
QString memberExportSql();

}
