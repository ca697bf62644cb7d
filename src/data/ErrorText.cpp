#include "ErrorText.h"
#include "common/Messages.h"
#include "fb/Error.h"
#include <ibase.h>
#include <initializer_list>

namespace dberr {

namespace {
struct Rule {
    std::initializer_list<long> codes;
    const char *text;
};

// Checked in this order: the first rule with a code in the error wins, so the telling
// codes come before the general ones that accompany them.
const Rule kRules[] = {
    {{isc_net_read_err, isc_net_write_err, isc_att_shutdown, isc_shutdown, isc_lost_db_connection, isc_conn_lost,
      isc_net_server_shutdown},
     "Sunucu ile bağlantı koptu. Ağ bağlantısını ve sunucunun çalıştığını kontrol edip yeniden bağlanınız; "
     "bağlantı kopmadan önce kaydedilmemiş bilgileri yeniden giriniz."},
    {{isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout},
     "Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor. Biraz sonra yeniden deneyiniz."},
    {{isc_unique_key_violation, isc_no_dup},
     "Bu bilgi başka bir kayıtta zaten var; aynı değer iki kez kaydedilemez. Değeri değiştirip yeniden deneyiniz."},
    {{isc_foreign_key},
     "Bu kayıt başka kayıtlarla bağlantılı olduğu için bu işlem yapılamaz. Önce bağlı kayıtları değiştiriniz ya da siliniz."},
    {{isc_transliteration_failed},
     "Metinde veritabanının saklayamadığı karakterler var. Bu karakterleri çıkarıp yeniden deneyiniz."},
    {{isc_string_truncation, isc_numeric_out_of_range, isc_arith_except},
     "Girilen değer alana sığmıyor (metin çok uzun ya da sayı çok büyük). Değeri düzeltip yeniden deneyiniz."},
    {{isc_convert_error},
     "Girilen değer alanın türüne çevrilemedi (bir sayı ya da tarih bekleniyor). Değeri düzeltip yeniden deneyiniz."},
    {{isc_not_valid, isc_check_constraint},
     "Girilen bilgi veritabanının kurallarına uymuyor (boş bırakılamayacak bir alan boş olabilir). "
     "Bilgileri kontrol edip yeniden deneyiniz."},
    {{isc_except},
     "Veritabanı bu işlemi kuralları gereği reddetti. Bilgileri kontrol edip yeniden deneyiniz."},
    {{isc_login},
     "Veritabanı sunucusu girişi reddetti (kullanıcı adı ya da parola yanlış). Sunucudaki SYSDBA parolasını kontrol ediniz."},
    {{isc_net_connect_err, isc_net_lookup_err, isc_network_error},
     "Veritabanı sunucusuna ulaşılamadı. Sunucunun çalıştığını, Sunucu.TXT'deki adı ve ağ bağlantısını kontrol ediniz."},
    {{isc_lock_dir_access},
     "Firebird'ün kilit klasörü kullanılamıyor (izin yok). Klasörün bu kullanıcıya yazılabilir olduğunu kontrol ediniz."},
    {{isc_sys_request},
     "İşletim sistemi bir dosya işlemini reddetti (izin ya da klasör sorunu). Ayrıntıda adı geçen dosyanın ya da "
     "klasörün izinlerini kontrol ediniz."},
    {{isc_bad_db_format, isc_wrong_ods},
     "Dosya bu programın açabileceği bir Firebird veritabanı değil. Doğru dosyayı seçiniz ya da bir yedekten geri yükleyiniz."},
    {{isc_read_only_database},
     "Veritabanı salt okunur; değişiklik kaydedilemez. Dosyanın yazma iznini kontrol ediniz."},
    {{isc_no_priv},
     "Bu işlem için veritabanında yetki yok."},
    {{isc_bad_db_handle, isc_bad_trans_handle},
     "Veritabanına bağlı değil. Bağlantıyı yeniden kurunuz ya da programı yeniden başlatınız."},
    {{isc_dsql_error, isc_dsql_relation_err},
     "SQL cümlesi çalıştırılamadı (yazımda ya da tablo veya alan adında hata var). Cümleyi düzeltip yeniden deneyiniz."},
};

constexpr const char kInUse[] =
    "Veritabanı dosyası başka bir program tarafından açık tutuluyor. O programı kapatıp yeniden deneyiniz.";
constexpr const char kFileAccess[] =
    "Veritabanı dosyası ya da Firebird'ün kilit dosyaları açılamadı. Dosya ve klasör izinlerini kontrol ediniz.";
constexpr const char kOther[] =
    "Veritabanı işlemi yapılamadı. Bilgileri kontrol edip yeniden deneyiniz; sorun sürerse sistem yöneticisine başvurunuz.";
}

QString sentence(const fb::Error &e)
{
    // The engine's own lock on the file: another copy holds it.
    if (e.message().contains(QLatin1String("incompatible with current")))
        return QString::fromUtf8(kInUse);
    for (const Rule &r : kRules)
        for (long c : r.codes)
            if (e.hasCode(c))
                return QString::fromUtf8(r.text);
    if (e.hasCode(isc_io_error) || e.hasCode(isc_io_open_err) || e.hasCode(isc_io_access_err))
        return QString::fromUtf8(kFileAccess);
    return QString::fromUtf8(kOther);
}

QString describe(const std::exception &e)
{
    const auto *f = dynamic_cast<const fb::Error *>(&e);
    if (!f)
        return QString::fromUtf8(e.what());
    if (f->codes().isEmpty())
        return f->message();   // the program's own text
    return sentence(*f) + QStringLiteral("\n\nAyrıntı: ") + f->message();
}

void show(const std::exception &e)
{
    msg::error(describe(e), QStringLiteral("Hata"));
}

}
