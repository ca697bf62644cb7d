#include "MemberEntry.h"
#include "TFUyeEkle.h"
#include "catalogue/ReferenceCommon.h"
#include "shell/WindowRule.h"
#include <QEventLoop>
#include <QPointer>

bool addMemberThroughEntryDialog()
{
    // A member already being entered keeps its dialog; nothing new is started.
    if (TFUyeEkle *open = windowRef<TFUyeEkle>()) {
        bringToFront(open);
        return false;
    }
    TFUyeEkle::mode = 1;
    TFUyeEkle::modeTitle = QStringLiteral("Yeni Üye Ekleme");
    QPointer<TFUyeEkle> w = openWindow<TFUyeEkle>(false);
    bool saved = false;
    QObject::connect(w, &TFUyeEkle::memberSaved, [&saved] { saved = true; });
    refwin::liftAboveModal(w);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w)
        loop.exec();
    return saved;
}
