/*
 * Turns database and other exceptions into the text of an error box. sentence maps each fb::Error
 * kind to a fixed Turkish instruction, describe adds the engine's message as detail or passes
 * non-database exceptions through, and show hands the result to the standard error box. Program
 * errors carry their own text and are shown alone.
 */
#include "ErrorText.h"
#include "common/Messages.h"
#include "fb/Error.h"

namespace dberr {

// The Program case hands back the error's own text, and the Other case leaves the switch for the
// generic sentence below.
QString sentence(const fb::Error &e)
{
    using K = fb::Error::Kind;
    switch (e.kind()) {
    case K::ConnectionLost:
        return QStringLiteral("Sunucu ile bağlantı koptu. Ağ bağlantısını ve sunucunun çalıştığını kontrol edip yeniden "
                              "bağlanınız; bağlantı kopmadan önce kaydedilmemiş bilgileri yeniden giriniz.");
    case K::LockConflict:
        return QStringLiteral("Bu kayıt şu anda başka bir kullanıcı tarafından değiştiriliyor. Biraz sonra yeniden deneyiniz.");
    case K::Duplicate:
        return QStringLiteral("Bu bilgi başka bir kayıtta zaten var; aynı değer iki kez kaydedilemez. Değeri değiştirip "
                              "yeniden deneyiniz.");
    case K::ForeignKey:
        return QStringLiteral("Bu kayıt başka kayıtlarla bağlantılı olduğu için bu işlem yapılamaz. Önce bağlı kayıtları "
                              "değiştiriniz ya da siliniz.");
    case K::Characters:
        return QStringLiteral("Metinde veritabanının saklayamadığı karakterler var. Bu karakterleri çıkarıp yeniden deneyiniz.");
    case K::TooLarge:
        return QStringLiteral("Girilen değer alana sığmıyor (metin çok uzun ya da sayı çok büyük). Değeri düzeltip yeniden "
                              "deneyiniz.");
    case K::Conversion:
        return QStringLiteral("Girilen değer alanın türüne çevrilemedi (bir sayı ya da tarih bekleniyor). Değeri düzeltip "
                              "yeniden deneyiniz.");
    case K::Validation:
        return QStringLiteral("Girilen bilgi veritabanının kurallarına uymuyor (boş bırakılamayacak bir alan boş olabilir). "
                              "Bilgileri kontrol edip yeniden deneyiniz.");
    case K::Rejected:
        return QStringLiteral("Veritabanı bu işlemi kuralları gereği reddetti. Bilgileri kontrol edip yeniden deneyiniz.");
    case K::Login:
        return QStringLiteral("Veritabanı sunucusu girişi reddetti (kullanıcı adı ya da parola yanlış). Sunucudaki SYSDBA "
                              "parolasını kontrol ediniz.");
    case K::Unreachable:
        return QStringLiteral("Veritabanı sunucusuna ulaşılamadı. Sunucunun çalıştığını, Sunucu.TXT'deki adı ve ağ "
                              "bağlantısını kontrol ediniz.");
    case K::LockFolder:
        return QStringLiteral("Firebird'ün kilit klasörü kullanılamıyor (izin yok). Klasörün bu kullanıcıya yazılabilir "
                              "olduğunu kontrol ediniz.");
    case K::OsRefused:
        return QStringLiteral("İşletim sistemi bir dosya işlemini reddetti (izin ya da klasör sorunu). Ayrıntıda adı geçen "
                              "dosyanın ya da klasörün izinlerini kontrol ediniz.");
    case K::NotDatabase:
        return QStringLiteral("Dosya bu programın açabileceği bir Firebird veritabanı değil. Doğru dosyayı seçiniz ya da bir "
                              "yedekten geri yükleyiniz.");
    case K::ReadOnly:
        return QStringLiteral("Veritabanı salt okunur; değişiklik kaydedilemez. Dosyanın yazma iznini kontrol ediniz.");
    case K::NoPermission:
        return QStringLiteral("Bu işlem için veritabanında yetki yok.");
    case K::NotAttached:
        return QStringLiteral("Veritabanına bağlı değil. Bağlantıyı yeniden kurunuz ya da programı yeniden başlatınız.");
    case K::Syntax:
        return QStringLiteral("SQL cümlesi çalıştırılamadı (yazımda ya da tablo veya alan adında hata var). Cümleyi düzeltip "
                              "yeniden deneyiniz.");
    case K::InUse:
        return QStringLiteral("Veritabanı dosyası başka bir program tarafından açık tutuluyor. O programı kapatıp yeniden "
                              "deneyiniz.");
    case K::FileAccess:
        return QStringLiteral("Veritabanı dosyası ya da Firebird'ün kilit dosyaları açılamadı. Dosya ve klasör izinlerini "
                              "kontrol ediniz.");
    case K::Program:
        // Program errors already hold text meant for the operator, so no fixed sentence replaces
        // it.
        return e.message();
    case K::Other:
        break;
    }
    // Reached for Other and for any kind value the switch does not list.
    return QStringLiteral("Veritabanı işlemi yapılamadı. Bilgileri kontrol edip yeniden deneyiniz; sorun sürerse sistem "
                          "yöneticisine başvurunuz.");
}

QString describe(const std::exception &e)
{
    // Anything that is not an fb::Error is shown by its what() text, read as UTF-8.
    const auto *f = dynamic_cast<const fb::Error *>(&e);
    if (!f)
        return QString::fromUtf8(e.what());
    // Checked before sentence, which for this kind would return the same message and so show it
    // twice.
    if (f->kind() == fb::Error::Kind::Program)
        return f->message();   // the program's own text
    // A Duplicate error gives its fixed sentence, a blank line, then "Ayrıntı: " and the engine's
    // text.
    return sentence(*f) + QStringLiteral("\n\nAyrıntı: ") + f->message();
}

void show(const std::exception &e)
{
    // The box title is always "Hata".
    msg::error(describe(e), QStringLiteral("Hata"));
}

}
