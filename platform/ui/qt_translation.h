#pragma once
// Qt's own texts in Japanese: the buttons of the message boxes (はい, いいえ, キャンセル), the file dialogs and the
// input boxes, from the translation that Qt ships for its base module. Both programs load it at their start.

// Installs Qt's Japanese translation of its own texts; false when it is not on this machine (the texts stay
// English).
bool LoadQtJapaneseTranslation();
