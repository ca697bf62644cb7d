// Times the overdue notices on a filled database (bench/run runs it after the express
// desk): every overdue member's letter and every class's sheet, from the button to the
// first page laid out, and on to every page in a PDF. Reads only. Asserts nothing.
#include "ProgramRoot.h"
#include "Timing.h"
#include "circulation/Lending.h"
#include "circulation/OverdueNotices.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "data/TDM.h"
#include "report/DefaultTemplates.h"
#include "report/Layout.h"
#include "report/Render.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using bench::median;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: davrik_bench_notices S|M|L DATABASE\n");
        return 2;
    }
    const QString scale = args[1];
    const QString db = QFileInfo(args[2]).absoluteFilePath();
    const int runs = scale == "L" ? 3 : 5;
    msg::Script quiet;
    bench::ProgramRoot root(db);
    TDM dm;
    if (!bench::open(dm, db, quiet))
        return 1;
    report::installDefaultTemplates(Paths::reportDir());
    const QDate day = circulation::today();
    printf("DAVRIK overdue notices, scale %s, %s, day %s\n", qPrintable(scale), qPrintable(db),
           qPrintable(day.toString("dd.MM.yyyy")));
    using circulation::notices::Kind;
    for (Kind kind : {Kind::PerMember, Kind::PerClass}) {
        const char *name = kind == Kind::PerMember ? "letter per member" : "sheet per class";
        QList<double> first, pdf;
        circulation::notices::Prepared p;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer e;
            e.start();
            p = circulation::notices::prepare(dm, kind, day);
            if (!p.report) {
                fprintf(stderr, "nothing overdue on %s\n", qPrintable(day.toString("dd.MM.yyyy")));
                return 1;
            }
            p.report->page(0);
            first << e.nsecsElapsed() / 1e6;
            // the PDF of every page, as "PDF" in the preview writes it; the first run only
            // at L, where it takes long
            if (i == 0 || scale != "L") {
                e.restart();
                QString error;
                if (!report::exportPdf(*p.report, QDir(root.path()).filePath("ihtar.pdf"), &error)) {
                    fprintf(stderr, "%s\n", qPrintable(error));
                    return 1;
                }
                pdf << e.nsecsElapsed() / 1e6;
            }
        }
        printf("%s: %d overdue loans, %d members, %d classes, %d pages, PDF %.1f MB\n", name, p.loans, p.members,
               p.classes, p.report->pageCount(), QFileInfo(QDir(root.path()).filePath("ihtar.pdf")).size() / 1048576.0);
        printf("%-52s %10.1f ms\n", QStringLiteral("  %1: button to first page").arg(name).toUtf8().constData(), median(first));
        printf("%-52s %10.1f ms\n", QStringLiteral("  %1: every page into a PDF").arg(name).toUtf8().constData(), median(pdf));
    }
    return 0;
}
