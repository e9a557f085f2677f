#pragma once
// The main frame's page panel and page commands: the moves between pages, the current page's
// number, comment and displayed constants, the Pages menu with its New submenu, deletion,
// sorting, grouping, the page dialogs, and the undo of the last deletion.
#include <QObject>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class TFTavinexoMain;
class TSelectPageDlg;

class TpanneauPages : public QObject {
    Q_OBJECT
public:
    explicit TpanneauPages(TFTavinexoMain& cadre);

    QToolButton* PageDebutBtn;
    QToolButton* PagePrecBtn;
    QToolButton* PagesBtn;
    QToolButton* PageSuivBtn;
    QToolButton* PageFinBtn;
    QToolButton* PageAddBtn;
    QLabel* PanelNumPage;
    QLineEdit* CommentaireEdit;
    QStatusBar* ConstHeader;

    // ---- What other parts of the program provide; empty until then.

    // Shows the acquisition window of a document's origin (sound, light intensity,
    // chronophotography, curves: made when missing, maximised and focused; video: only when it
    // exists), from which the new page will come.
    std::function<void(std::uint8_t modeAcquisition)> OuvreAcquisition;
    // The sort dialog on pages, its default the constant named; true on OK.
    std::function<bool(const QString& nomDefaut)> TriePages;

    // The panel brought up to date (the frame has shown or hidden it).
    void MajPanelPage();
    void AffValeurParametre();

    void PageAddClick();
    void PageNewSimulItemClick();
    void PageDelClick();
    void PageTrierItemClick();
    void PageGrouperItemClick();
    void GrouperColonnesItemClick();
    void PageSelectItemClick();
    void ConstHeaderClick();
    void RestaurerItemClick();
    // The Pages menu and its New submenu, as they open.
    void MajMenuPages();
    void MajMenuNouveau();

    // The dialog of active pages, made on first use and kept.
    TSelectPageDlg* DialogueSelection();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    TFTavinexoMain& cadre_;
    // The quantities window on its "Parameters" sheet (when it exists), shown and made when asked.
    void MontreParametres(bool montrer);
    // The document written to "Grouper.TW3" of the temporary folder before a grouping; false,
    // the user told, when it could not be.
    bool SauveAvantGroupement();
    QString FichierGroupement() const;
    void AnnuleGroupement();
};
