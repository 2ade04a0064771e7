#pragma once
// The transfer list (給与/賞与振込一覧) of the open period: the active employees paid by bank transfer, thirty a
// page, with their account and the amount to transfer. The list has no totals.

#include <QList>
#include <QString>

constexpr int TransferRowsPerPage = 30;

inline const QString TransferTitle = QStringLiteral("給与/賞与振込一覧");

// "普通", "当座" or "貯蓄" for the account types 0, 1, 2; empty for another value.
QString AccountKindText(int accountType);

struct TTransferRow {
    int Slot = 0;
    QString Code;
    QString Name;
    QString Kana;
    QString BankName;
    QString BankKana;
    QString BranchName;
    QString BranchKana;
    QString AccountKind;
    QString AccountNumber;
    qint64 NetPay = 0;
    int TransferFee = 0;
    QString NetPayText;       // FormatAmount width 10
    QString TransferFeeText;  // FormatAmount width 8
};

// One page of the list, ready to draw.
struct TTransferPage {
    QString PeriodText;  // "[令和8年 4月分給与]"
    QString CompanyName;
    QString PageText;
    QList<TTransferRow> Rows;
};

TTransferPage BuildTransferPage(int page, int pageCount);
