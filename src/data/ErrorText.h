#pragma once
#include <QString>
#include <exception>

namespace fb { class Error; }

// What a database error means for the operator: one Turkish sentence saying what
// happened and what to do, chosen by the error's kind (read from its GDS codes in
// fb::Error); the engine's own text follows as the detail. Every box that shows a database error goes through here.
namespace dberr {

QString sentence(const fb::Error &e);
// The sentence, a blank line and "Ayrıntı: " with the engine's text. Errors of the
// program's own (Turkish text, no GDS code) and other exceptions are shown as they are.
QString describe(const std::exception &e);
// The standard error box with describe(e).
void show(const std::exception &e);

}
