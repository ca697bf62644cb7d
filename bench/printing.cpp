// Printing figures: 1 000 labels from the label list, and the found-book list of every
// book through the book-list template (first page shown, all pages to PDF, peak memory).
#include "Timing.h"
#include "catalogue/LabelSheet.h"
#include "common/Paths.h"
#include "data/TDM.h"
#include "report/DefaultTemplates.h"
#include "report/Render.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

using bench::medianMs;

// Scans /proc/self/status for the line starting with key and converts its kB figure to bytes:
// "VmRSS:   2048 kB" gives 2048 * 1024 = 2097152. Returns 0 if the file cannot be opened or no
// line matches.
qint64 statusBytes(const QByteArray &key)
{
    QFile st("/proc/self/status");
    if (st.open(QIODevice::ReadOnly))
        for (const QByteArray &line : st.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

}

// Runs two figures, label printing and the full book list, and reports each through out as a name,
// a value in ms or MB, and a note.
void benchPrinting(TDM &dm, int runs, const std::function<void(const QString &, double, const QString &)> &out)
{
    report::installDefaultTemplates(Paths::reportDir());
    fb::Transaction &tr = dm.IBTransaction;
    // Both PDFs are written here, and the folder is removed when it goes out of scope.
    QTemporaryDir folder;

    // The label list holding 1 000 books, read, laid out and written as the preview does.
    data::Command fill(tr, "fill", "INSERT INTO TEMPB (TEMPB_ID, KITAP_ID, KATEGORIID, BARKODNO, KITAPADI) "
                                   "SELECT FIRST 1000 GEN_ID(GEN_TEMPB_ID, 1), KITAP_ID, KATEGORIID, BARKODNO, KITAPADI FROM KITAP");
    // FIRST 1000 caps the copy, so a smaller catalogue yields fewer labels than the titles claim.
    fill.execute();
    // Each call builds a new report from the TEMPB rows, so every timed run includes reading them
    // again.
    auto labelReport = [&] {
        report::Sources src{{"frxTempB", labels::labelListRows()}, {"frxAyarlar", labels::snapshot(*dm.Tayarlar)}};
        return labels::prepare("fbarkod2052.fr3", std::move(src), {1, 0, 0}).report;
    };
    // Holds the sheet count from the last run, for the note.
    int sheets = 0;
    const double prepare = medianMs(runs, [&] {
        auto r = labelReport();
        r->page(0);
        sheets = r->pageCount();
    });
    out("labels: 1 000 read and prepared, first page", prepare, QStringLiteral("%1 sheets").arg(sheets));
    const QString labelsPdf = folder.filePath("labels.pdf");
    // The report is built inside the timed lambda, so this figure covers reading and layout as
    // well as writing.
    const double labelsToPdf = medianMs(std::min(runs, 3), [&] { report::exportPdf(*labelReport(), labelsPdf, nullptr); });
    out("labels: 1 000 to PDF", labelsToPdf, QStringLiteral("%1 KB").arg(QFileInfo(labelsPdf).size() / 1024));
    // The TEMPB rows are deleted and committed before the book list is built, which keeps the next
    // section's memory figures apart from the label work.
    data::Command clear(tr, "clear", "DELETE FROM TEMPB");
    clear.execute();
    dm.commitRetaining();

    // "Üst Tabloyu Yazdır" on a search that finds every book.
    QString problem;
    const report::Template list = report::readTemplate(Paths::reportDir() + "ftumkitap.fr3", &problem);
    {
        QFile c("/proc/self/clear_refs");
        if (c.open(QIODevice::WriteOnly))
            c.write("5");   // resets the process's peak (VmHWM)
    }
    // Taken after the peak reset, so before and peak bracket only the book list.
    const qint64 before = statusBytes("VmRSS:");
    dm.QKitapp->close();
    dm.QKitapp->setSql("SELECT KITAP_ID, ISBN, STOKSAY, DOLAPID, BARKODNO, DEMIRBASNO, KITAPADI, YAZAR, YAZAR2, YAZAR3, "
                       "YAYINEVI, FIYAT, PARAID, SAYFASAY, CILT, BASKI, BASIMTRH, KONUSU, KATEGORIID FROM KITAP ORDER BY KITAPADI");
    QElapsedTimer e;
    // The first figure spans opening the full query, building the report and painting page 0.
    e.start();
    dm.QKitapp->open();
    auto prepared = std::make_shared<report::Report>(
        list, report::Sources{{"frxQKitapp", std::make_shared<report::DatasetSource>(*dm.QKitapp)},
                              {"frxAyarlar", std::make_shared<report::DatasetSource>(*dm.Tayarlar)}});
    QImage page(827, 1170, QImage::Format_RGB32);   // the first page painted at 100 %, as the preview does
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        report::paintPage(painter, prepared->page(0));
    }
    const double first = e.nsecsElapsed() / 1e6;
    e.restart();
    const QString listPdf = folder.filePath("list.pdf");
    report::exportPdf(*prepared, listPdf, nullptr);
    const double all = e.nsecsElapsed() / 1e6;
    // Read after the export, so the peak covers laying out and writing every page.
    const qint64 peak = statusBytes("VmHWM:");
    out("book list print: first page shown", first,
        QStringLiteral("%1 books, %2 pages, one run").arg(prepared->rowCount()).arg(prepared->pageCount()));
    out("book list print: all pages to PDF", all,
        QStringLiteral("%1 MB PDF, one run").arg(QFileInfo(listPdf).size() / 1048576.0, 0, 'f', 1));
    out("book list print: peak memory, MB", peak / 1048576.0,
        QStringLiteral("process peak; %1 MB before").arg(before / 1048576.0, 0, 'f', 1));
    // The report's sources wrap dm.QKitapp and dm.Tayarlar, so the report is released before
    // QKitapp is closed.
    prepared.reset();
    dm.QKitapp->close();
}
