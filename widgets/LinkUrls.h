// The addresses the About box links to, built into the program and kept together here. The
// product, the observatory and the author have no public addresses yet: theirs stand under the
// domain reserved for examples until real ones exist.
#pragma once

// The product's home page (label "Home Page Vesparo!").
constexpr char kProductHomePageUrl[] = "https://vesparo.example.org/";
// The AUDE association, whose report format the program writes.
constexpr char kAssociationHomePageUrl[] = "http://www.aude.asso.fr/";
// The Tanchelle observatory's home page.
constexpr char kObservatoryHomePageUrl[] = "https://tanchelle.example.org/";
// A new message to the author.
constexpr char kAuthorMailUrl[] = "mailto:auteur@example.org";
