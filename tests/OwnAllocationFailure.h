// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

// Makes the next allocation that the test program's own code asks of operator new on this thread
// fail with std::bad_alloc, as when memory runs out there. Allocations made inside Qt and the
// standard library go on as usual, so the failure comes from the program, not from Qt's frames.
void failNextOwnAllocation();
