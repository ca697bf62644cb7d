/*
 * Seeds the report folder with the templates built into the program's resources. It copies each
 * one only where no entry of that name exists, and collects the names written and the paths that
 * failed.
 */
#include "report/DefaultTemplates.h"
#include "common/Paths.h"
#include "common/Resources.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace report {

QStringList defaultTemplateNames()
{
    return {QStringLiteral("fbarkod2052_2.fr3"), QStringLiteral("fbarkod2052.fr3"),
            QStringLiteral("ftumkitap.fr3"), QStringLiteral("frmkimlik.fr3"),
            // overdue notices (per member, per class) and the express desk's loan slip
            QStringLiteral("ihtar.fr3"), QStringLiteral("sinifihtar.fr3"), QStringLiteral("oduncfis.fr3"),
            // the stocktaking lists
            QStringLiteral("fsayim.fr3")};
}

QStringList installDefaultTemplates(const QString &folder, QString *error)
{
    initDavrikResources();
    const QString dir = folder.isEmpty() ? Paths::reportDir() : folder;
    QStringList written, faults;
    // If the folder cannot be made, nothing is copied: the empty list comes back with the error
    // set.
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Rapor klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(dir));
        return written;
    }
    for (const QString &name : defaultTemplateNames()) {
        const QString target = QDir(dir).filePath(name);
        // Any entry of that name counts, even an unreadable one: it is the school's to mend.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        QFile source(QStringLiteral(":/report/") + name);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // copy leaves no partial template behind.
        QSaveFile out(target);
        // A failure at any step (opening the resource, opening the target, writing or committing)
        // skips that one template only.
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)
            || out.write(source.readAll()) < 0 || !out.commit()) {
            faults << QDir::toNativeSeparators(target);
            continue;
        }
        written << name;
    }
    // Without faults, *error is left as the caller passed it.
    if (error && !faults.isEmpty())
        *error = QStringLiteral("Rapor şablonu yazılamadı: %1").arg(faults.join(QStringLiteral(", ")));
    return written;
}

} // namespace report
