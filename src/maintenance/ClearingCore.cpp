/*
 * Turns each clearing operation into an ordered list of SQL statements plus generator resets,
 * counts what its deletes would remove, and runs it. plan() only builds the lists. rowsToDelete
 * rewrites each DELETE as a COUNT on the shared transaction. run() executes the statements in one
 * private transaction, then each generator reset in its own, and stops at the first failure, which
 * it records in an Outcome. failureText tells the two kinds of failure apart by the start of the
 * reason that run() writes.
 */
#include "ClearingCore.h"
#include "common/Digest.h"
#include "common/Text.h"
#include "data/ErrorText.h"
#include "data/TDM.h"
#include "fb/Statement.h"
#include <QRegularExpression>

namespace clearing {

QString defaultAdministratorPassword() { return QStringLiteral("davrik"); }

// Either test is enough. A class named GENEL with another id keeps its row, and so does id 1 after
// a rename; only their members are deleted.
bool keepsClassRow(int classId, const QString &className)
{
    return className == QLatin1String("GENEL") || classId == 1;
}

Plan plan(Operation op, int classId, const QString &className)
{
    Plan p;
    // Example: reset("GEN_SINIF_ID", 1) adds "set generator GEN_SINIF_ID to 1;". The default of 0
    // makes the next id 1.
    auto reset = [&p](const char *gen, int to = 0) {
        p.generators << QStringLiteral("set generator %1 to %2;").arg(QLatin1String(gen)).arg(to);
    };
    // Seed rows carry id 1 themselves: the generators are set back only after the
    // commit, to 1 for these tables, so the next row gets 2 as it would after a reseed.
    const QString seedClass = QStringLiteral("insert into SINIF(SINIFID, SINIF) values (1, 'GENEL');");
    const QString seedTitle =
        QStringLiteral("insert into UNVAN(UNVAN_ID, UNVAN, SURE, GUNBASCEZA, MAKSKITAP) values (1, 'GENEL',15,1,3);");
    // Stocktaking scans point at books by id: once the book numbering starts again they
    // would name other copies, so the counts go with the books.
    auto clearCounts = [&] {
        p.statements << QStringLiteral("DELETE FROM SAYIM_OKUMA;") << QStringLiteral("DELETE FROM SAYIM_KAPSAM;")
                     << QStringLiteral("DELETE FROM SAYIM;");
        reset("GEN_SAYIM_OKUMA_ID");
        reset("GEN_SAYIM_KAPSAM_ID");
        reset("GEN_SAYIM_ID");
    };
    switch (op) {
    case Operation::OneClass:
        // Only the class's members, and its row unless it is the default class. No generator is
        // reset, because the other classes' rows remain.
        p.statements << QStringLiteral("DELETE FROM UYELER WHERE SINIFID=%1").arg(classId);
        if (!keepsClassRow(classId, className))
            p.statements << QStringLiteral("DELETE FROM SINIF WHERE SINIFID=%1").arg(classId);
        break;
    case Operation::Books:
        // Loans, damage and loss records go with the books. Their generators go to 0 so the next
        // id is 1, and the stocktaking counts follow.
        p.statements << QStringLiteral("DELETE FROM KITAP;") << QStringLiteral("DELETE FROM ODUNC;")
                     << QStringLiteral("DELETE FROM HASARLAYAN;") << QStringLiteral("DELETE FROM KAYIP;");
        reset("GEN_KAYIP_ID");
        reset("GEN_KITAPID");
        reset("GEN_HASARLAYAN_ID");
        reset("GEN_ODUNC_ID");
        clearCounts();
        break;
    case Operation::AllMembers:
        // Members, classes and titles are emptied, then the default class and title are seeded
        // back at id 1. Their generators are set to 1, while members restart at 0.
        p.statements << QStringLiteral("DELETE FROM UYELER;") << QStringLiteral("DELETE FROM SINIF;")
                     << QStringLiteral("DELETE FROM UNVAN;") << seedClass << seedTitle;
        reset("GEN_UYELER_ID");
        reset("GEN_SINIF_ID", 1);
        reset("GEN_UNVAN_ID", 1);
        break;
    case Operation::WholeDatabase:
        // Each program table is emptied, the user table included. Then a default administrator
        // with level 100 is written back, with the password stored as a digest escaped for the SQL
        // literal, together with the default class, cupboard and title at id 1.
        for (const char *t : {"ARSIV", "AYARLAR", "CEZA", "DOLAP", "HASARLAYAN", "IZLER", "KAYIP", "KITAP", "ODUNC",
                              "SINIF", "UNVAN", "UYELER", "TEMPB", "KULLANICI"})
            p.statements << QStringLiteral("DELETE FROM %1;").arg(QLatin1String(t));
        p.statements << QStringLiteral("insert into KULLANICI (KULLANICIID, KULLANICIAD, KULLANICITAMADI, PAROLA, ACIKLAMA, "
                                       "YETKI) values (1, 'YÖNETİCİ','YÖNETİCİ(Administrator)','%1','Tüm haklara "
                                       "sahiptir.',100);")
                            .arg(SqlEscape(PasswordDigest(defaultAdministratorPassword())))
                     << seedClass << QStringLiteral("insert into DOLAP(DOLAPID, DOLAPADI) values (1, 'GENEL');")
                     << seedTitle;
        // Tables seeded at id 1 get generator 1; all the others get 0.
        reset("GEN_ARSIV_ID");
        reset("GEN_AYARLAR_ID");
        reset("GEN_CEZA_ID");
        reset("GEN_DOLAP_ID", 1);
        reset("GEN_HASARLAYAN_ID");
        reset("GEN_IZLER_ID");
        reset("GEN_KAYIP_ID");
        reset("GEN_KITAPID");
        reset("GEN_KULLANICI_ID", 1);
        reset("GEN_ODUNC_ID");
        reset("GEN_SINIF_ID", 1);
        reset("GEN_UNVAN_ID", 1);
        reset("GEN_UYELER_ID");
        reset("GEN_TEMPB_ID");
        clearCounts();
        break;
    }
    return p;
}

// Only statements that start with DELETE FROM are counted; seed inserts are skipped. Example:
// "DELETE FROM UYELER WHERE SINIFID=7" becomes "SELECT COUNT(*) FROM UYELER WHERE SINIFID=7", and
// "DELETE FROM KITAP;" loses its ';'. The sum covers every table the plan deletes from.
qint64 rowsToDelete(const Plan &plan)
{
    static const QRegularExpression del(QStringLiteral("^DELETE FROM "), QRegularExpression::CaseInsensitiveOption);
    qint64 total = 0;
    for (QString sql : plan.statements) {
        if (!del.match(sql).hasMatch())
            continue;
        sql.replace(del, QStringLiteral("SELECT COUNT(*) FROM "));
        if (sql.endsWith(u';'))
            sql.chop(1);
        data::Query q(DM->IBTransaction, QStringLiteral("count"), sql);
        q.open();
        total += q.value(0, 0).toLongLong();
        q.close();
    }
    return total;
}

// The result starts with ok true and no statement. It turns false at the first failure, which
// carries the statement and the reason.
Outcome run(const Plan &plan)
{
    Outcome out;
    // A transaction of its own: a rollback here leaves the shared one and every open
    // list as they are.
    fb::Transaction tr(DM->IBDB);
    try {
        tr.start();
        for (const QString &sql : plan.statements) {
            // Set before executing, so after an exception it names the statement that failed. It
            // is cleared once all of them have run.
            out.statement = sql;
            fb::Statement s(tr);
            s.prepare(sql, false);
            s.execute();
        }
        out.statement.clear();
        tr.commit();
    } catch (const std::exception &e) {
        out.ok = false;
        out.reason = dberr::describe(e);
        // If the rollback itself throws, the transaction is abandoned instead, and the Outcome is
        // still returned.
        try {
            tr.rollback();
        } catch (const std::exception &) {
            tr.abandon();
        }
        return out;
    }
    // Each reset commits on its own. The first failure stops the rest, so later generators keep
    // their old values.
    for (const QString &sql : plan.generators) {
        fb::Transaction g(DM->IBDB);
        try {
            g.start();
            fb::Statement s(g);
            s.prepare(sql, false);
            s.execute();
            s.unprepare();
            g.commit();
        } catch (const std::exception &e) {
            // The rows are gone already; the numbering goes on where it was.
            out.ok = false;
            out.statement = sql;
            out.reason = QStringLiteral("Kayıtlar silindi ancak numaralandırma başa alınamadı.\n") + dberr::describe(e);
            try {
                g.rollback();
            } catch (const std::exception &) {
                g.abandon();
            }
            return out;
        }
    }
    return out;
}

// Example: a failure among the statements adds "Hiçbir kayıt silinmedi." after head. A generator
// failure, whose reason run() starts with "Kayıtlar silindi", does not, because its rows are
// already gone. The failed statement and the reason follow on separate lines.
QString failureText(const QString &head, const Outcome &o)
{
    QString text = head;
    if (!o.reason.startsWith(QLatin1String("Kayıtlar silindi")))
        text += QStringLiteral(" Hiçbir kayıt silinmedi.");
    return text + QStringLiteral("\n\nÇalışmayan komut: %1\n%2").arg(o.statement, o.reason);
}
}
