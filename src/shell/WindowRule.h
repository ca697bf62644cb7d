#pragma once
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <concepts>

// The frame that child windows open in (set by the main window; null in tests, where
// windows open as top-level windows).
QMdiArea *&mdiArea();

// One program-wide reference per window class, empty while no such window exists.
template <class W> W *&windowRef()
{
    static W *ref = nullptr;
    return ref;
}

template <class W> bool windowExists() { return windowRef<W>() != nullptr; }

void bringToFront(QWidget *w);
void showAsChild(QWidget *w, bool mdiChild);
// Maximises the window inside its frame in the main window, or on its own when it has none.
void maximiseInFrame(QWidget *w);

// The window rule: bring an existing window to the front and do nothing else, or
// create it, store it, show it and run its show step (FormShow) once. The window
// frees itself on close and the reference clears itself.
template <class W, class... Args> W *openWindow(bool mdiChild, Args &&...args)
{
    W *&ref = windowRef<W>();
    if (ref) {
        bringToFront(ref);
        return ref;
    }
    ref = new W(std::forward<Args>(args)...);
    ref->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ref, &QObject::destroyed, [] { windowRef<W>() = nullptr; });
    showAsChild(ref, mdiChild);
    if constexpr (requires(W *w) { w->FormShow(); })
        ref->FormShow();
    return ref;
}
