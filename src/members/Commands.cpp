#include "shell/TfrmAna.h"

void wireMemberCommands(TfrmAna &ana)
{
    Q_UNUSED(ana);
}
