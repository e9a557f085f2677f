#pragma once
// The main frame's page panel and page commands: the moves between pages, the current page's
// number, comment and displayed constants, the Pages menu with its New submenu, deletion,
// sorting, grouping, the page dialogs, and the undo of the last deletion.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTemporaryFile;
class QToolButton;
class TFTavinexoMain;
class TSelectPageDlg;

class TpanneauPages : public QObject {
    Q_OBJECT
public:
    explicit TpanneauPages(TFTavinexoMain& cadre);
    ~TpanneauPages() override;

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
    // The document written to this copy's own file of the temporary folder before a grouping;
    // false, the user told, when it could not be.
    bool SauveAvantGroupement();
    // That file, named "Grouper-....TW3" when first needed and removed with the panel: the
    // temporary folder is the user's, shared by every copy of the program he runs, and the undo of
    // a grouping must read back this document, never one another copy grouped meanwhile. Empty
    // before the first grouping.
    QString FichierGroupement() const;
    void AnnuleGroupement();
    std::unique_ptr<QTemporaryFile> copieGroupement_;
};
