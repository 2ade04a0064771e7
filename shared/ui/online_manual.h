#pragma once
// The online manual of both programs: a connection test against the support site, then the manual page in
// the user's browser.

// Tests the connection and opens the manual; any failure shows "インターネットに接続できません。".
void OpenOnlineManual();
