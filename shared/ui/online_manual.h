#pragma once
// The online manual of both programs: a connection test against the support site, then the manual page in
// the user's browser.

// Tests the connection with the module in the program folder (ProgramFolder) and opens the manual. A module
// that is missing or cannot be loaded is named; any other failure shows "インターネットに接続できません。".
void OpenOnlineManual();
