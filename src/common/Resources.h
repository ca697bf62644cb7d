#pragma once
// The program's pictures and schema live in a static library; their resources
// must be registered explicitly before first use.
void initDavrikResources();
