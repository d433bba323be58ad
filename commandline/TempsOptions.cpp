/*
 * Reads vesparo-temps's arguments into a TempsOptions, matching each long option by its whole name
 * against the rule table. A flag sets its member through a pointer to member. Any other option
 * takes its value, after "=" or as the next argument, and ReadValue reads that value by the
 * option's kind. Every failure goes through Usage, which writes one 1252 line into the caller's
 * message and returns false, so each check can simply return its result. Checks that span several
 * options run only after the loop, in a fixed order, and the first one that fails is the one
 * reported.
 */
#include "commandline/TempsOptions.h"

#include <cstring>

#include "astro/AsciiDigits.h"
#include "astro/BoundedText.h"
#include "astro/NumberText.h"
#include "commandline/LongitudeText.h"
#include "commandline/StarCoordinates.h"
#include "commandline/TextEncoding.h"
#include "report/ReportLine.h"

namespace {

// Exposures longer than a day are no exposure: most likely a value in another unit.
constexpr double kMaxExposureSeconds = 86400.0;

// How an option's value is read into the options.
enum class OptionKind {
    kFlag,
    kExposure,
    kRightAscension,
    kDeclination,
    kLongitude,
    kObject,
    kMagnitude,
    kFilter,
    kObserver,
    kAppendTo,
};

// flag is used only for kFlag rules and is null for every other kind; only ParseTempsArguments
// dereferences it, and only after checking the kind.
struct OptionRule {
    const char* name;
    OptionKind kind;
    bool TempsOptions::*flag;  // the member a flag sets
};

// Names are matched whole, so the order of the rules does not matter. A new option needs an
// OptionKind, a row here and a case in ReadValue.
constexpr OptionRule kOptionRules[] = {
    {"--help", OptionKind::kFlag, &TempsOptions::help},
    {"--version", OptionKind::kFlag, &TempsOptions::version},
    {"--csv", OptionKind::kFlag, &TempsOptions::csv},
    {"--fits", OptionKind::kFlag, &TempsOptions::fits},
    {"--aude", OptionKind::kFlag, &TempsOptions::aude},
    {"--exposure", OptionKind::kExposure, nullptr},
    {"--ra", OptionKind::kRightAscension, nullptr},
    {"--dec", OptionKind::kDeclination, nullptr},
    {"--longitude", OptionKind::kLongitude, nullptr},
    {"--object", OptionKind::kObject, nullptr},
    {"--magnitude", OptionKind::kMagnitude, nullptr},
    {"--filter", OptionKind::kFilter, nullptr},
    {"--observer", OptionKind::kObserver, nullptr},
    {"--append-to", OptionKind::kAppendTo, nullptr},
};

// Writes "<option> : <why>" or "<option> \xAB value \xBB : <why>" into message.
bool Usage(char* message, size_t size, const char* option, const char* value, const char* why) {
    // message receives the option, then the value between guillemets if there is one, then " : "
    // and the reason. The result is always false.
    CBoundedText text(message, size);
    text.Append(option);
    if (value != nullptr) {
        text.Append(" \xAB\xA0");
        // The value is the user's UTF-8 text; the message is 1252: keep what 1252 holds.
        char value1252[128];
        // Any result other than kConverted puts a one-byte mark in place of the value, so the
        // message stays in 1252.
        if (Utf8ToCp1252(value, value1252, sizeof value1252, nullptr) == Utf8ToCp1252Result::kConverted) {
            text.Append(value1252);
        } else {
            text.Append("\x85");
        }
        text.Append("\xA0\xBB");
    }
    text.Append(" : ");
    text.Append(why);
    return false;
}

// A French text argument into a 1252 field of at most maxLength characters.
bool ReadTextField(const char* option, const char* value, char* field, size_t maxLength, char* message,
                   size_t size) {
    char converted[256];
    const Utf8ToCp1252Result result = Utf8ToCp1252(value, converted, sizeof converted, nullptr);
    if (result == Utf8ToCp1252Result::kNotIn1252) {
        return Usage(message, size, option, nullptr,
                     "un caract\xE8re de ce texte n'existe pas dans le jeu de caract\xE8res des "
                     "comptes rendus (Windows-1252) ; rien n'est remplac\xE9");
    }
    if (result == Utf8ToCp1252Result::kInvalidUtf8) {
        return Usage(message, size, option, nullptr, "texte illisible (pas de l'UTF-8)");
    }
    // Any other result, which here can only mean the text did not fit in converted, counts as 256
    // characters. That is more than every field maximum (48 at most), so it is reported as too
    // long.
    const size_t length =
        result == Utf8ToCp1252Result::kConverted ? std::strlen(converted) : sizeof converted;
    if (length > maxLength) {
        char why[96];
        CBoundedText text(why, sizeof why);
        text.AppendInt(int32_t(maxLength));
        text.Append(" caract\xE8res au plus, comme dans le compte rendu");
        return Usage(message, size, option, nullptr, why);
    }
    // The copy includes the terminator. field holds maxLength + 1 bytes, and the check above
    // guarantees that length is at most maxLength.
    std::memcpy(field, converted, length + 1);
    return true;
}

// Whether text is a plain decimal number, sign allowed: "12.3", "-1.5", "8".
bool IsPlainNumber(const char* text) {
    // Digits are required on at least one side of the point: "5." and ".5" pass, while "", "+",
    // "." and "1e3" fail.
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (IsAsciiDigit(*p)) ++p;
    bool any = p != digits;
    if (*p == '.') {
        ++p;
        const char* fraction = p;
        while (IsAsciiDigit(*p)) ++p;
        any = any || p != fraction;
    }
    return any && *p == '\0';
}

// Stores the reading of one option's value in options. It returns true, or the false of Usage with
// message filled in.
bool ReadValue(const OptionRule& rule, const char* value, TempsOptions* options, char* message, size_t size) {
    const char* reason = nullptr;
    switch (rule.kind) {
        case OptionKind::kFlag:
            return true;
        case OptionKind::kExposure: {
            if (!IsPlainNumber(value)) {
                return Usage(message, size, rule.name, value,
                             "dur\xE9"
                             "e de pose en secondes attendue (120 ou 0.5)");
            }
            const double seconds = ReadDecimalNumber(value);
            // The test is written negated so that any value that does not compare, NaN included,
            // is refused as well.
            if (!(seconds >= 0 && seconds <= kMaxExposureSeconds)) {
                return Usage(message, size, rule.name, value,
                             "dur\xE9"
                             "e de pose hors de 0 \xE0 86400 secondes");
            }
            options->hasExposure = true;
            options->exposureSeconds = seconds;
            return true;
        }
        case OptionKind::kRightAscension:
            if (!ReadStarRightAscension(value, &options->rightAscension, &reason)) {
                return Usage(message, size, rule.name, value, reason);
            }
            options->hasRightAscension = true;
            return true;
        case OptionKind::kDeclination:
            if (!ReadStarDeclination(value, &options->declination, &reason)) {
                return Usage(message, size, rule.name, value, reason);
            }
            options->hasDeclination = true;
            return true;
        case OptionKind::kLongitude:
            if (!ReadLongitude(value, &options->longitudeWest, &reason)) {
                return Usage(message, size, rule.name, value, reason);
            }
            options->hasLongitude = true;
            return true;
        case OptionKind::kObject:
            options->hasObject = true;
            return ReadTextField(rule.name, value, options->object, kAudeObjectMaxLength, message, size);
        case OptionKind::kMagnitude:
            // The magnitude is only checked to be a number. It is kept as the text typed, so
            // "12.30" stays "12.30" in the AUDE line.
            if (!IsPlainNumber(value)) {
                return Usage(message, size, rule.name, value, "magnitude attendue, un nombre comme 12.3");
            }
            options->hasMagnitude = true;
            return ReadTextField(rule.name, value, options->magnitude, kAudeMagnitudeMaxLength, message,
                                 size);
        case OptionKind::kFilter:
            // The code must match a choice exactly, case included, and the choice's own text is
            // copied into filterCode.
            for (const FilterChoice& choice : kFilterChoices) {
                if (std::strcmp(choice.code, value) == 0) {
                    std::strcpy(options->filterCode, choice.code);
                    return true;
                }
            }
            return Usage(message, size, rule.name, value,
                         "code de filtre attendu : C (pas de filtre), Rc, V ou I");
        case OptionKind::kObserver:
            options->hasObserver = true;
            return ReadTextField(rule.name, value, options->observer, kAudeObserverMaxLength, message, size);
        case OptionKind::kAppendTo:
            if (*value == '\0') return Usage(message, size, rule.name, nullptr, "nom de fichier vide");
            // Only the pointer is kept, into argv, so argv must outlive options.
            options->appendTo = value;
            return true;
    }
    return true;
}

const OptionRule* FindRule(const char* name, size_t length) {
    for (const OptionRule& rule : kOptionRules) {
        // Comparing the lengths first stops a prefix such as "--cs", or a longer name such as
        // "--csvx", from matching "--csv".
        if (std::strlen(rule.name) == length && std::strncmp(rule.name, name, length) == 0) return &rule;
    }
    return nullptr;
}

}  // namespace

bool ParseTempsArguments(int argc, const char* const* argv, const char** operands, TempsOptions* options,
                         char* message, size_t size) {
    // On success message is left empty.
    if (size > 0) message[0] = '\0';
    int operandCount = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Everything after "--", every argument not starting with '-', and "-" alone (standard
        // input) is an operand. A single-dash argument such as "-x" or "-5" is refused just below,
        // so a negative number can only be given after "--".
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0' || (arg[1] != '-' && arg[1] != '\0')) {
            if (!optionsEnded && arg[0] == '-' && arg[1] != '\0' && arg[1] != '-') {
                return Usage(message, size, arg, nullptr, "option inconnue (les options commencent par --)");
            }
            // At most argc - 1 operands are stored, which fits the room for argc pointers that the
            // caller provides.
            operands[operandCount++] = arg;
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        const char* equals = std::strchr(arg, '=');
        // The name ends at the first "=": "--ra=88.7929" gives a name of length 4 and the value
        // "88.7929".
        const size_t nameLength = equals != nullptr ? size_t(equals - arg) : std::strlen(arg);
        const OptionRule* rule = FindRule(arg, nameLength);
        if (rule == nullptr) {
            char name[64];
            CBoundedText text(name, sizeof name);
            // Only the name part, before any "=", is quoted back in the message.
            text.AppendPrefix(arg, nameLength);
            return Usage(message, size, name, nullptr, "option inconnue");
        }
        if (rule->kind == OptionKind::kFlag) {
            // "--csv=1" is refused rather than taken as a flag.
            if (equals != nullptr)
                return Usage(message, size, rule->name, nullptr, "cette option ne prend pas de valeur");
            options->*(rule->flag) = true;
            continue;
        }
        const char* value = nullptr;
        if (equals != nullptr) {
            value = equals + 1;
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so in "--object --csv" the object
            // is "--csv".
            value = argv[++i];
        } else {
            return Usage(message, size, rule->name, nullptr, "valeur manquante");
        }
        if (!ReadValue(*rule, value, options, message, size)) return false;
    }
    options->operands = operands;
    options->operandCount = operandCount;
    // --help and --version skip every check below, including the need for an operand.
    if (options->help || options->version) return true;
    // --ra and --dec come as a pair, and a star's coordinates need both.
    if (options->hasRightAscension != options->hasDeclination) {
        return Usage(message, size, options->hasRightAscension ? "--ra" : "--dec", nullptr,
                     "l'ascension droite et la d\xE9"
                     "clinaison vont ensemble (--ra et --dec)");
    }
    if (options->appendTo != nullptr && !options->aude) {
        return Usage(message, size, "--append-to", nullptr, "ajoute les lignes AUDE : donnez aussi --aude");
    }
    if (options->aude) {
        if (!options->hasMagnitude)
            return Usage(message, size, "--aude", nullptr, "donnez la magnitude (--magnitude)");
        if (!options->hasObserver)
            return Usage(message, size, "--aude", nullptr, "donnez l'observateur (--observer)");
        // With --fits the object may come from each file's OBJECT keyword; each file is checked
        // when it is converted.
        if (!options->hasObject && !options->fits) {
            return Usage(message, size, "--aude", nullptr, "donnez l'objet (--object)");
        }
    }
    if (operandCount == 0) {
        return Usage(message, size, "vesparo-temps", nullptr,
                     options->fits ? "aucun fichier FITS donn\xE9" : "aucun instant donn\xE9");
    }
    return true;
}
