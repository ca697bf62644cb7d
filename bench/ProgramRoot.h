#pragma once
// The program's data module on a bench database: a root of the bench's own (DAVRIK_ROOT
// and the settings) whose Data folder links to the file, as the program would find it.
#include "common/Messages.h"
#include "data/TDM.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

class ProgramRoot {
public:
    explicit ProgramRoot(const QString &db)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QFile::link(db, m_dir.path() + QStringLiteral("/Data/DAVRIKDB.FDB"));
        qputenv("DAVRIK_ROOT", m_dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Opens the data module; says why on stderr when it cannot.
inline bool open(TDM &dm, const QString &db, const msg::Script &quiet)
{
    dm.Yukle();
    if (!dm.isConnected())
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(db), qPrintable(quiet.lastText()));
    return dm.isConnected();
}

}
