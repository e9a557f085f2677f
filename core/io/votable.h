#pragma once
// VOTable files (.xml) of the ephemeris web service: each field a quantity of one page; a
// Julian-day or ISO "Date" column becomes t in days with a text column of dates; angles written
// "h:m:s" or "d:m:s" become decimal degrees; units "au" and "deg" become "ua" and "°"; the
// parameters "targetname", "framecentre" and "coordinates" make the page comment.
#include <QString>

// Nouveau: into the emptied document, whose quantities the fields make, with the variables
// graph set up (longitude and distance in polar form, or Y against X). Otherwise a new page of
// the current document, each field going to the quantity of its name (fields naming none store
// nothing). A root other than "vot:VOTABLE" gives "The file is not a VOTable"; XML that is not
// well-formed or a date that cannot be read gives "File read error": a new document is emptied,
// a merge leaves the document as it was. At most 33 fields: further ones are left out with a
// message.
bool ImporteVOTable(const QString& NomFichier, bool Nouveau);
