#pragma once
// A small document of experimental columns for the page operations, with a receiver on the bus
// that writes down every code it hears.
#include "../model/compile_outils_test.h"
#include "../support/utilisateur_factice.h"

#include "model/notification.h"
#include "reglages/tavmain_etat.h"

#include <cmath>
#include <functional>
#include <vector>

class RecepteurEnregistreur : public TrecepteurMaj {
public:
    void WMTavMaj(TWMTavMessage& message) override
    {
        codes.push_back(message.code());
        pages.push_back(pageCourante);
    }
    std::vector<int> codes;
    std::vector<int> pages; // pageCourante when each code came
};

class DocumentPages : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        FixeFenetreGrandeurs(&bus);
        modifDonnees = false;
        uniteSIActive = false;
        ListeParamAffiches.clear();
    }
    void TearDown() override
    {
        FixeFenetreGrandeurs(nullptr);
        ListeParamAffiches.clear();
        modeCalculPage = false;
        DocumentVide::TearDown();
    }

    // Experimental Variables named `noms`, in slots 0, 1...
    static void Variables(std::initializer_list<const char*> noms)
    {
        for (const char* nom : noms)
            Ajoute(QString::fromUtf8(nom));
    }

    // Appends a page of n rows; column `slot` row i gets f(slot, i).
    static Tpage& PageDe(int n, const std::function<double(int, int)>& f)
    {
        tabPages[NbrePages + 1] = std::make_unique<Tpage>();
        ++NbrePages;
        Tpage& page = *tabPages[NbrePages];
        page.Numero = static_cast<TCodePage>(NbrePages);
        page.EcritNmes(n);
        for (int k = 0; k < NbreGrandeurs; ++k) {
            if (tabGrandeurs[k]->genreG != Variable)
                continue;
            for (int i = 0; i < n; ++i)
                page.ValeurVar[k][i] = f(k, i);
        }
        pageCourante = 1;
        return page;
    }

    static double V(int page, int slot, int ligne) { return tabPages[page]->ValeurVar[slot][ligne]; }

    RecepteurEnregistreur bus;
    TutilisateurFactice utilisateur;
};
