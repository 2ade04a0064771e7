#pragma once
// "印刷プレビュー": the pages of a print job on the screen, one at a time, drawn by the job's own page painter
// through the millimetre engine at a screen scale derived from the printer's page. Whole page or double size,
// paging, scrolling, and printing the whole job from here.

#include <QDialog>

#include <functional>

class QFrame;
class QPushButton;
class QScrollArea;
class QWidget;

// What the print dialog hands the preview.
struct TPreviewJob {
    int PageCount = 0;                       // pages from 1
    std::function<void(int page)> DrawPage;  // draws one page onto the engine's current target
    std::function<bool()> Print;             // prints every page of the job; false when it did not
    int ThinPen = 1;                         // the pens of the screen target
    int ThickPen = 1;
    // The year-end program's keys: F12 and F11 turn the pages like Page Up and Page Down, Enter toggles the
    // double size.
    bool FunctionKeys = false;
    // The caller's setting whether the tool bar shows; null: it always shows.
    const bool* ToolBarShown = nullptr;
};

// The white sheet inside the paper panel: its paint handler draws the page.
class TPaintBox : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TfmPreView : public QDialog {
    Q_OBJECT
public:
    explicit TfmPreView(QWidget* parent = nullptr);

    // Shows the job maximised and modally (without a maximise button); mrOk after printing, else mrCancel.
    int ShowModal(const TPreviewJob& job);

    // The job shown; set by ShowModal, or by tests before FormShow.
    TPreviewJob Job;
    int PreviewPage = 1;

    QWidget* Panel1;
    QPushButton* sbPrint;       // 印刷実行
    QPushButton* sbWDisp;       // Tag 1 whole page ("拡大表示"), 2 double size ("全体表示")
    QPushButton* sbBackPage;    // 前ページ
    QPushButton* sbNextPage;    // 次ページ
    QPushButton* sbClose;       // 閉じる
    QScrollArea* ScrollBox;
    QFrame* pnPaper;
    TPaintBox* pbImage;

    // 1 while the whole page is shown, 2 at double size.
    int ZoomTag() const;

    void FormShow();
    // Lays out the paper for the window's size and the zoom.
    void FormResize();
    void pbImagePaint(QPainter& canvas);
    void sbBackPageClick();
    void sbNextPageClick();
    void sbWDispClick();
    void sbPrintClick();
    void sbCloseClick();
    // A key of the window; true when it was used.
    bool FormKeyDown(int key);
    // Every wheel event scrolls 10 pixels, up for a positive delta.
    void FormMouseWheel(int delta);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdatePageButtons();
    void ScrollBy(int dx, int dy);
};

// The preview of the running program.
extern TfmPreView* fmPreView;
