/*
 * Builds the SQL and report rows for overdue notices. classesWithOverdue counts overdue loans per
 * class for the dialog; overdueLoans lists the loans themselves. rows() fetches every overdue
 * loan, adds late days and a fine to each row from lateDays and fineFor, then in a second pass
 * writes the member and class totals onto every row. prepare counts the distinct members and
 * classes, loads the kind's template with those rows and a snapshot of the settings table, and
 * dates the report.
 */
#include "OverdueNotices.h"
#include "catalogue/LabelSheet.h"
#include "Lending.h"
#include "common/Paths.h"
#include "data/Dataset.h"
#include "data/TDM.h"
#include "report/DataSource.h"
#include "report/Layout.h"
#include <QHash>
#include <QSet>

namespace circulation::notices {
namespace {

QString amount(fb::Money m) { return m.toFixed(2, u','); }


} // namespace

QString templateFile(Kind kind)
{
    return kind == Kind::PerMember ? QStringLiteral("ihtar.fr3") : QStringLiteral("sinifihtar.fr3");
}

data::SqlText overdueLoans(const QDate &day, int sinifId)
{
    // The book and the class are joined loosely: a loan whose book or class row is gone is
    // still overdue and still printed.
    data::SqlText t;
    t.sql = QStringLiteral(
        "SELECT O.ODUNCID, O.UYEID, U.AD, U.SOYAD, U.OGRENCINO, U.SINIFID, S.SINIF, O.KITAPID, "
        "COALESCE(K.BARKODNO, O.BARKODNO) AS BARKODNO, K.KITAPADI, K.YAZAR, K.DEMIRBASNO, O.ALISTAR, O.GELISTAR "
        "FROM ODUNC O JOIN UYELER U ON U.UYEID = O.UYEID "
        "LEFT JOIN KITAP K ON K.KITAP_ID = O.KITAPID LEFT JOIN SINIF S ON S.SINIFID = U.SINIFID "
        "WHERE O.GELDIMI = 0 AND O.GELISTAR < :GUN");
    // A sinifId of 0 or below adds no class filter and binds no SINIFID.
    if (sinifId > 0)
        t.sql += QStringLiteral(" AND U.SINIFID = :SINIFID");
    // Sorting by class, member and due date keeps a class's and a member's loans together; the ids
    // break ties between equal names, so two members with the same name are not mixed.
    t.sql += QStringLiteral(" ORDER BY S.SINIF COLLATE PXW_TURK, U.SINIFID, U.SOYAD COLLATE PXW_TURK, "
                            "U.AD COLLATE PXW_TURK, O.UYEID, O.GELISTAR, O.ODUNCID");
    t.bind(QStringLiteral("GUN"), day);
    if (sinifId > 0)
        t.bind(QStringLiteral("SINIFID"), sinifId);
    return t;
}

data::SqlText classesWithOverdue(const QDate &day)
{
    data::SqlText t;
    t.sql = QStringLiteral(
        "SELECT U.SINIFID, S.SINIF, COUNT(*) AS ADET FROM ODUNC O JOIN UYELER U ON U.UYEID = O.UYEID "
        "JOIN SINIF S ON S.SINIFID = U.SINIFID WHERE O.GELDIMI = 0 AND O.GELISTAR < :GUN "
        "GROUP BY U.SINIFID, S.SINIF ORDER BY S.SINIF COLLATE PXW_TURK, U.SINIFID");
    t.bind(QStringLiteral("GUN"), day);
    return t;
}

QList<ClassCount> classes(TDM &dm, const QDate &day)
{
    // A local dataset on the data module's transaction; it is gone when the function returns, only
    // the copied values are kept.
    data::Dataset ds(dm.IBTransaction, QStringLiteral("qIhtarSinif"), QString());
    data::apply(classesWithOverdue(day), &ds);
    ds.open();
    // All rows are fetched so rowCount covers the whole result before the loop.
    ds.fetchAll();
    QList<ClassCount> out;
    for (int r = 0; r < ds.rowCount(); ++r)
        out.append({ds.value(r, 0).toInt(), ds.value(r, 1).toString(), ds.value(r, 2).toInt()});
    return out;
}

std::shared_ptr<report::TableSource> rows(TDM &dm, const QDate &day, int sinifId)
{
    data::Dataset ds(dm.IBTransaction, QStringLiteral("qIhtar"), QString());
    data::apply(overdueLoans(day, sinifId), &ds);
    ds.open();
    ds.fetchAll();
    const fb::Columns &cols = ds.columns();
    const int uyeCol = ds.fieldIndex(QStringLiteral("UYEID")), sinifCol = ds.fieldIndex(QStringLiteral("SINIFID"));
    const int dueCol = ds.fieldIndex(QStringLiteral("GELISTAR"));

    QList<QHash<QString, QVariant>> out;
    out.reserve(ds.rowCount());
    // The daily fine is the member's title's; the fine itself is the return's own
    // computation, asked once per member for one day and multiplied out.
    QHash<int, fb::Money> daily;
    struct Totals {
        int books = 0;
        fb::Money fine;
        QSet<int> members;
    };
    QHash<int, Totals> perMember, perClass;
    for (int r = 0; r < ds.rowCount(); ++r) {
        QHash<QString, QVariant> row;
        for (int c = 0; c < cols.size(); ++c)
            row.insert(cols[c].name.toUpper(), ds.value(r, c));
        const int uye = ds.value(r, uyeCol).toInt();
        const int sinif = ds.value(r, sinifCol).toInt();
        const int days = lateDays(ds.value(r, dueCol).toDate(), day);
        // The daily rate is fineFor with one day, asked once per member and cached; a member with
        // five overdue books costs one query. For example a rate of 0,50 and 4 late days gives a
        // fine of 2,00.
        auto rate = daily.find(uye);
        if (rate == daily.end())
            rate = daily.insert(uye, fineFor(dm, uye, 1));
        const fb::Money fine = *rate * days;
        row.insert(QStringLiteral("GECIKENGUN"), days);
        row.insert(QStringLiteral("CEZA"), amount(fine));
        // operator[] creates an empty Totals the first time a member or class id is seen.
        Totals &m = perMember[uye];
        ++m.books;
        m.fine = m.fine + fine;
        // A member whose SINIFID is NULL gives 0 from toInt, so all such loans share class bucket
        // 0.
        Totals &s = perClass[sinif];
        ++s.books;
        s.fine = s.fine + fine;
        // A set, so SINIFUYE counts each member once however many books he holds.
        s.members.insert(uye);
        out.append(std::move(row));
    }
    // A second pass is needed because the totals are known only after every row has been seen.
    for (auto &row : out) {
        const Totals &m = perMember.value(row.value(QStringLiteral("UYEID")).toInt());
        const Totals &s = perClass.value(row.value(QStringLiteral("SINIFID")).toInt());
        row.insert(QStringLiteral("UYEKITAP"), m.books);
        row.insert(QStringLiteral("UYECEZA"), amount(m.fine));
        row.insert(QStringLiteral("SINIFUYE"), int(s.members.size()));
        row.insert(QStringLiteral("SINIFKITAP"), s.books);
        row.insert(QStringLiteral("SINIFCEZA"), amount(s.fine));
    }
    return std::make_shared<report::TableSource>(std::move(out));
}

Prepared prepare(TDM &dm, Kind kind, const QDate &day, int sinifId)
{
    Prepared p;
    auto list = rows(dm, day, sinifId);
    // With no overdue loans the result keeps a null report and zero counts.
    p.loans = list->rowCount();
    if (p.loans == 0)
        return p;
    // Classes are counted by SINIFID, so members without a class add one class 0 to the count.
    QSet<int> members, classes;
    for (int r = 0; r < p.loans; ++r) {
        members.insert(list->value(r, QStringLiteral("UYEID")).toInt());
        classes.insert(list->value(r, QStringLiteral("SINIFID")).toInt());
    }
    p.members = int(members.size());
    p.classes = int(classes.size());
    report::Sources sources{{QStringLiteral("frxIhtar"), list}, {QStringLiteral("frxAyarlar"), labels::snapshot(*dm.Tayarlar)}};
    // The template reader's reason goes into p.problem.
    p.report = report::loadReport(Paths::reportDir() + templateFile(kind), std::move(sources), 1, &p.problem);
    p.report->setDate(day);
    return p;
}

}
