#include "shell/TfrmAna.h"

void wireCatalogueCommands(TfrmAna &ana)
{
    Q_UNUSED(ana);
}
