#pragma once
// The columns dialog of the text-table export: the document's variables, all ticked at first; the
// ticked ones are written, in the list's order.
#include <QDialog>

#include <vector>

namespace Ui {
class TSelectColonneDlg;
}

class TSelectColonneDlg : public QDialog {
    Q_OBJECT
public:
    // csv: the export is a CSV file, which may be written as '"True" CSV'.
    explicit TSelectColonneDlg(bool csv, QWidget* parent = nullptr);
    ~TSelectColonneDlg() override;

    Ui::TSelectColonneDlg* ui;
    // The slots of the ticked variables, in list order, once OK was pressed.
    std::vector<int> SelVariab;

    void FormActivate();
    void OKBtnClick();

private:
    std::vector<int> variables_;
};

// The dialog while it is shown; null otherwise.
extern TSelectColonneDlg* SelectColonneDlg;
