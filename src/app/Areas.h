#pragma once

// Joins the areas where a lower layer calls into a higher one: the shell's menu wiring
// of each area, and the member list's loans window from circulation. The program runs
// this at start; the test support does the same, so windows behave as in the program.
void installAreas();
