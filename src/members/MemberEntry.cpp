#include "MemberEntry.h"

// Placeholder until the member entry dialog lands.
bool addMemberThroughEntryDialog() { return false; }
