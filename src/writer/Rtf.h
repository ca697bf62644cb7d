#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text files of the word processor. QTextDocument reads and writes HTML and
// Markdown only, so the RTF both ways is our own. No widgets here: QtGui only.
//
// What is carried: paragraphs and line breaks, bold, italic, underline, font name and
// size, text colour, alignment (left, centre, right, justified), first-line, left and
// right indents, bullets, tabs. Text goes out as ASCII with every other character as
// \uN followed by its Windows-1254 byte as the fallback, so a reader that knows \u and
// one that knows only \ansicpg1254 both see the Turkish letters.
namespace rtf {

QByteArray write(const QTextDocument &doc);

// True when the bytes start like a rich text file ("{\rtf", blanks and a UTF-8 mark
// before it allowed).
bool isRtf(const QByteArray &data);

// Replaces the document's content with the file's. Never throws, never loops without
// end: unknown control words and groups are skipped, a truncated file gives what was
// read up to its end. Returns false when the bytes are not rich text (nothing changed).
bool read(const QByteArray &data, QTextDocument &doc);

// Plain text as it is stored on disk here: UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1254 (the Turkish Windows code page).
QString decodePlainText(const QByteArray &data);

// A file's content into the document: rich text when it is, otherwise plain text.
void load(const QByteArray &data, QTextDocument &doc);

}
