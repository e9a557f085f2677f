/*
 * Keeps one record per window element in a fixed array, where a name's position in the name list
 * is its slot for both recording and lookup.
 */
#include "io/txml_fenetres.h"

#include <array>

namespace {

// Its size must match the name list, whose positions index it unchecked.
std::array<TelementFenetreXML, 3> elements;

int PositionFenetre(const QString& nom)
{
    return static_cast<int>(NomsElementsFenetres().indexOf(nom));
}

} // namespace

const QStringList& NomsElementsFenetres()
{
    static const QStringList noms = {elementGraphe, elementFourier, elementGrapheP};
    return noms;
}

bool EnregistreElementFenetre(const QString& nom, TelementFenetreXML element)
{
    const int position = PositionFenetre(nom);
    if (position < 0)
        return false;
    elements[static_cast<std::size_t>(position)] = std::move(element);
    return true;
}

const TelementFenetreXML* ElementFenetre(const QString& nom)
{
    const int position = PositionFenetre(nom);
    if (position < 0)
        return nullptr;
    const TelementFenetreXML& element = elements[static_cast<std::size_t>(position)];
    // A slot never filled, or emptied by recording a blank element, counts as absent.
    if (!element.existe && !element.EcritConfigXML && !element.LitConfigXML)
        return nullptr;
    return &element;
}
