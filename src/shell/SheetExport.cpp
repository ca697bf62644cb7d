#include "SheetExport.h"
#include "ProgressWindow.h"
#include "common/Messages.h"
#include <QApplication>
#include <QFileDialog>

namespace sheet {

namespace {
Writer &installedWriter()
{
    static Writer w;
    return w;
}
}

void setWriter(Writer writer) { installedWriter() = std::move(writer); }

QString saveName(const QString &chosen)
{
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".xlsx");
}

bool exportRows(QWidget *parent, const Layout &layout, int rows, const RowSource &source, const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        file = QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("Excel Dosyaları (*.xlsx)"));
        if (file.isEmpty())
            return false;
    }
    file = saveName(file);
    const Writer &writer = installedWriter();
    if (!writer) {
        msg::warning(QStringLiteral("Excel dosyası yazılamadı: ") + file, QStringLiteral("Uyarı"));
        return false;
    }
    ProgressWindow *bar = progressWindow();
    bar->begin(rows);
    const QString total = QString::number(rows);
    QString failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        failure = writer(file, layout, rows, source, [bar, &total](int written) {
            bar->step(QString::number(written) + u'/' + total + QStringLiteral(" Excel  dosyasına aktarılıyor..."));
        });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        bar->close();
        throw;
    }
    QApplication::restoreOverrideCursor();
    bar->close();
    if (!failure.isEmpty()) {
        msg::warning(QStringLiteral("Excel dosyası yazılamadı: ") + file + u'\n' + failure, QStringLiteral("Uyarı"));
        return false;
    }
    msg::information(QStringLiteral("Veriler Excel dosyasına başarıyla aktarıldı."), QStringLiteral("İşlam Tamam"));
    return true;
}

}
