#pragma once

// Opens the member entry dialog MemberEntryWindow to add a new member (Tuyeler appended),
// as the loan desk offers when a scanned member is not found. Returns whether a
// member was saved.
bool addMemberThroughEntryDialog();
