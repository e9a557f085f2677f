#pragma once
// The variables graph window shown on a document the test built, and the helpers that reach
// its controls and wait for its paints.
#include "document_essai.h"

#include "graphwin/graphvar.h"
#include "model/notification.h"

#include <QEvent>
#include <QTest>

#include <map>
#include <memory>

// Counts the paints of the graphs' paint boxes.
class CompteurPeintures : public QObject {
public:
    std::map<QObject*, int> peintures;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            ++peintures[objet];
        return false;
    }
};

class FenetreGrapheEssai : public DocumentEssai {
protected:
    void TearDown() override
    {
        fenetre.reset();
        DocumentEssai::TearDown();
    }
    // The window, shown, once the document is built.
    void CreeFenetre()
    {
        fenetre = std::make_unique<TFgrapheVariab>();
        fenetre->resize(1000, 650);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    }
    // The end of a document read, as the frame tells it.
    void Lu()
    {
        EnvoieMajDirect(fenetre.get(), MajFinFichier);
        Attend();
    }
    static void Attend() { QTest::qWait(30); }
    QWidget* Boite(int i) const { return fenetre->PaintBox(i); }
    template <typename T> T* Enfant(const char* nom) const
    {
        T* enfant = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }

    std::unique_ptr<TFgrapheVariab> fenetre;
};
