/*
 * Shows the static help text read-only in a navy text area under a white header holding an icon, a
 * bold title and a close button. The header has no layout: its children sit at fixed pixel
 * positions, so resizeEvent moves the close button to the right edge whenever the width changes.
 * Escape closes the window through closeOnEscape, installed at the end of construction, and
 * FormShow hands the window to maximiseInFrame.
 */
#include "HelpWindow.h"
#include "ListHabits.h"
#include "WindowRule.h"
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A UTF-16 raw string, so the Turkish letters, the line breaks and the column-aligned key list
// reach the window unchanged.
const char16_t kHelp[] = uR"(DAVRIK KÜTÜPHANE OTOMASYON SİSTEMİ

DAVRIK, okul kütüphanelerinin günlük işleri için yazılmış bir programdır: kitapların ödünç verilmesi ve geri alınması (çoğunlukla barkod okutarak), gecikme cezaları, hasar ve kayıp kayıtları, kitap kataloğu ve üye listesi, barkod etiketleri, üye kartları, listeler, istatistikler ve Excel ile veri alışverişi. Program birden çok bilgisayarda aynı anda çalışabilir: bütün bilgisayarlar tek bir veritabanı sunucusundaki (Firebird) aynı veritabanını kullanır ve bir bilgisayarda yapılan ödünç verme, geri alma ya da kayıt değişikliği ötekilerde de hemen görünür. Tek bilgisayarlı bir kütüphanede sunucu gerekmez; program veritabanını kendi klasöründe tutar.

ÖNERİLEN DONANIM

Sunucu: okulun Linux sunucusu ya da sürekli açık kalan bir Linux bilgisayar yeterlidir (Debian, Ubuntu Server veya Pardus). Firebird 3 sunucusu kurulu olmalı, 3050 numaralı bağlantı noktası okul ağındaki bilgisayarlara açık, ağa kablo ile bağlı olmalıdır. En az 2 çekirdekli işlemci, 4 GB bellek ve SSD disk önerilir; veritabanı dosyası SSD üzerinde ve elektrik kesintisine karşı bir kesintisiz güç kaynağına bağlı olmalıdır. Yedekler başka bir diske ya da bilgisayara alınmalıdır.

İstemci (kütüphane bilgisayarları): 64 bit işlemci, en az 4 GB bellek, 1280 × 800 ya da daha büyük bir ekran, barkod okuyucu (klavye gibi çalışan USB okuyucular) ve etiket, kart ve liste yazdırmak için bir yazıcı.

ÇALIŞTIĞI SİSTEMLER

Program Linux masaüstlerinde (Pardus, Debian, Ubuntu ve türevleri; GNOME, KDE Plasma, Xfce, Cinnamon ve MATE masaüstleri, X11 veya Wayland ile) ve Windows 10 ile Windows 11 (64 bit) üzerinde çalışır. Sunucu ile istemciler farklı sistemlerde olabilir.

KİTAPLARI GİRMEDEN ÖNCE

Kitapları programa girmeye başlamadan önce kütüphanedeki kitapları kategorilerine göre ayırmanızı öneririz: her kitap bir kategoriye girilir ve kitabın barkod numarası kategori kodundan oluşturulur. Program ilk kurulduğunda kategoriler Dewey Onlu Sınıflandırma Sistemi'ne göre girilmiştir (000 Genel Konular, 100 Felsefe ve Psikoloji, 200 Din, 300 Toplum Bilimleri, 400 Dil ve Dil Bilimi, 500 Doğa Bilimleri ve Matematik, 600 Teknoloji, 700 Sanat, 800 Edebiyat, 900 Coğrafya ve Tarih). Bu kategorileri kütüphanenize göre değiştirebilir, silebilir ya da yenilerini ekleyebilirsiniz.

GÖRÜŞ VE ÖNERİLERİNİZ

Programı daha iyi yapabilmemiz için karşılaştığınız sorunları, hataları ve önerilerinizi bize yazınız. Bir hatayı bildirirken ne yaptığınızı ve ekranda çıkan iletiyi de yazarsanız sorunu daha çabuk buluruz.

PROGRAM KISAYOL TUŞLARI
=======================

F1          : Bu yardım penceresini açar.
F2          : Ekle - listelerde (kitap, üye, kategori, dolap, sınıf, unvan, para birimi) yeni kayıt ekler.
F3          : Sil - listelerde seçili kaydı siler.
F4          : Düzelt - listelerde seçili kaydı düzeltmek için açar.
F5          : Seç - seçim için açılan listelerde seçili kaydı alır.
F9          : İlk kayıt - kitap ve üye listelerinde ilk kayda gider.
ESC         : Açık pencereyi kapatır.
Page Up     : Kitap ve üye listesi gibi listelerde bir sayfa yukarı gider.
Page Down   : Kitap ve üye listesi gibi listelerde bir sayfa aşağı gider.
Enter, Tab  : Kayıt girilen pencerelerde bir sonraki alana geçer; arama kutularında aramayı başlatır.
)";
}

// Converts the UTF-16 literal, up to its terminating zero, on every call.
QString HelpWindow::helpText() { return QString::fromUtf16(kHelp); }

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFyardim"));
    setWindowTitle(QStringLiteral("Yardım"));
    // Zero margins and spacing let the header, the text and the status bar meet edge to edge.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Panel1"));
    // This fixed 56-pixel height is what resizeEvent centres the close button within.
    m_header->setFixedHeight(56);
    m_header->setAutoFillBackground(true);
    QPalette hp = m_header->palette();
    hp.setColor(QPalette::Window, Qt::white);
    hp.setColor(QPalette::WindowText, Qt::black);
    m_header->setPalette(hp);
    auto *picture = new QLabel(m_header);
    // Renders the application icon at 40 × 40; placed at y = 8, it sits vertically centred in the
    // 56-pixel header.
    picture->setPixmap(QIcon(QStringLiteral(":/img/app.svg")).pixmap(40, 40));
    picture->setGeometry(10, 8, 40, 40);
    auto *title = new QLabel(QStringLiteral("Program Yardımı"), m_header);
    title->setObjectName(QStringLiteral("Label1"));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPixelSize(15);
    title->setFont(tf);
    title->setGeometry(60, 18, 300, 20);
    // Positioned only by resizeEvent; its 110 × 32 size is set here so the first resize already
    // has the width it subtracts.
    spKapat = new QToolButton(m_header);
    spKapat->setObjectName(QStringLiteral("spKapat"));
    spKapat->setText(QStringLiteral("[ESC] Çıkış"));
    spKapat->setToolTip(QStringLiteral("Formu Kapat"));
    spKapat->setAutoRaise(true);
    spKapat->setIcon(QIcon(QStringLiteral(":/img/ic_kapat.svg")));
    spKapat->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    spKapat->resize(110, 32);
    connect(spKapat, &QToolButton::clicked, this, &QWidget::close);
    v->addWidget(m_header);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    QPalette p = RichEdit1->palette();
    // Base and Text colour only the editing area, giving white text on navy; the window's own
    // palette is untouched.
    p.setColor(QPalette::Base, QColor(0, 0, 128));
    p.setColor(QPalette::Text, Qt::white);
    RichEdit1->setPalette(p);
    // The key list lines up in columns only in a fixed-width font.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // The style hint lets Qt fall back to another fixed-width family when the named font is not
    // installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(10);
    RichEdit1->setFont(mono);
    // Long paragraphs wrap at the widget's width instead of scrolling sideways.
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setPlainText(helpText());
    v->addWidget(RichEdit1, 1);

    // The status bar stays empty; without a size grip it only closes off the bottom of the window.
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    v->addWidget(status);
    closeOnEscape(this);
}

void HelpWindow::FormShow() { maximiseInFrame(this); }

void HelpWindow::resizeEvent(QResizeEvent *e)
{
    // The base class runs first so width() already reports the new size; a window 800 wide puts
    // the button at x = 800 − 110 − 20 = 670, y = (56 − 32) / 2 = 12.
    QWidget::resizeEvent(e);
    // The close button keeps 20 pixels from the right edge.
    spKapat->move(width() - spKapat->width() - 20, (m_header->height() - spKapat->height()) / 2);
}
