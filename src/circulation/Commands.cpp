#include "shell/TfrmAna.h"

void wireCirculationCommands(TfrmAna &ana)
{
    Q_UNUSED(ana);
}
