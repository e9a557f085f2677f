#pragma once
// The print dialog "Print": the user chooses what goes into the printed report of the document
// (expressions, tables, graphs and fits of the pages, the marker table, the other windows'
// graphs and tables), the header, the pages and the printer, then prints.
#include <QDialog>

#include <memory>

namespace Ui {
class TPrintDlg;
}
class TFTavinexoMain;
struct TcasesRapport;
class TpagesRapport;

class TPrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintDlg(QWidget* parent = nullptr);
    ~TPrintDlg() override;

    Ui::TPrintDlg* ui;

    void FormCreate();
    void FormActivate();
    // Writes the content choices into the settings; errors are ignored.
    void FormDeactivate();
    void PrintBtnClick();
    void PagesBtnClick();
    void GraphePageRGClick();
    void PrintCBChange();
    void PrinterBtnClick();
    void HelpBtnClick();
    // The printer's page set-up.
    void PrinterSetupDialog();

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    // The parts of the report, in their order.
    void ImprimeRapport();
    void ImprimeTableauPage(int& y);
    void ImprimeGraphePage(int& y);
    void ImprimeResultats(int p, int& y);
    void ImprimeAutresFenetres(int& y);
    bool ChoixPages() const;

    std::unique_ptr<TcasesRapport> cases_;
    std::unique_ptr<TpagesRapport> pages_;
};

// The one print dialog, made on first use and kept; null until then.
extern TPrintDlg* PrintDlg;

// Gives the frame its File "Print" and "Printer settings" commands and the LaTeX export.
void CableRapports(TFTavinexoMain& cadre);
