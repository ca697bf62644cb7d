#pragma once
#include <QStringList>
#include <cstdio>

namespace exchange {

// The bulk loads and lists of the command line, without windows:
//   --import-books FILE | --import-members FILE | --export-books FILE | --export-members FILE
//   [--database PATH] [--skip-bad-rows] [--no-heading-row]
// The same reader, checks and single transaction as the windows. Returns the exit code:
// 0 when something was imported (or the list written), 1 when nothing was, 2 for a
// command line it cannot read. *handled is false when the arguments hold none of these.
int runCommandLine(const QStringList &args, bool *handled, std::FILE *out = stdout, std::FILE *err = stderr);

// The lines `davrik --help` shows for them.
const char *commandLineHelp();

}
