#pragma once
// The offer of the takeover of the earlier product's data (legacy_migration), made by the start of the payroll
// program: before any window when no password is stored, otherwise by the main window's first activation once
// the password has been given, so that no one takes data over into a program they cannot open.

// Asks whether the earlier product's data are to be taken over and, on Yes, takes them over and shows the
// outcome. While the year-end program runs on the settings folder the offer waits for a later start. No ends
// the takeover. True when the takeover replaced the settings file, which the caller then reads again.
bool OfferTakeover();
