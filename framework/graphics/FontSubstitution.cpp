#include "framework/graphics/FontSubstitution.h"

#include <map>
#include <memory>
#include <mutex>

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "framework/graphics/Font.h"
#include "framework/graphics/FontConfigReading.h"
#include "framework/graphics/GuiSession.h"

namespace hx {

namespace {

const char* const kDefaultSans = "DejaVu Sans";

struct Substitution {
    const char* Name;
    QStringList Candidates; // in order of preference; the default sans comes last
};

const std::vector<Substitution>& Substitutions()
{
    static const std::vector<Substitution> table = {
        {"ＭＳ Ｐゴシック", {"Konatu", "IPAPGothic", "VL PGothic", "Noto Sans CJK JP", kDefaultSans}},
        {"MS PGothic", {"Konatu", "IPAPGothic", "VL PGothic", "Noto Sans CJK JP", kDefaultSans}},
        {"MS Sans Serif", {kDefaultSans}},
        {"Tahoma", {kDefaultSans}},
    };
    return table;
}

// The faces fontconfig knows by this family name, in any of the languages the face names
// itself in. The toolkit's family list gives each face one name, in the user's language
// ("小夏" under a Japanese locale, "Konatu" elsewhere), so it cannot answer this; and unlike
// the toolkit's lookup, listing applies no configured aliases, so an absent face never
// passes for present because the configuration maps its name to another.
struct TFcPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct TFcFontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using TFontList = std::unique_ptr<FcFontSet, TFcFontSetFree>;

TFontList FacesNamed(const QString& family)
{
    AwaitFontConfigReading();
    const QByteArray name = family.toUtf8();
    std::unique_ptr<FcPattern, TFcPatternFree> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr), &FcObjectSetDestroy);
    return TFontList(FcFontList(nullptr, pattern.get(), objects.get()));
}

bool Installed(const QString& family)
{
    const TFontList faces = FacesNamed(family);
    return faces && faces->nfont > 0;
}

// The face's English family name (else its first), whatever order the user's locale gives.
QString LocaleFreeName(const QString& family)
{
    const TFontList faces = FacesNamed(family);
    if (!faces || faces->nfont == 0)
        return family;
    FcPattern* face = faces->fonts[0];
    FcChar8* name = nullptr;
    FcChar8* lang = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcPatternGetString(face, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8*>("en")) == 0)
            return QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (FcPatternGetString(face, FC_FAMILY, 0, &name) == FcResultMatch)
        return QString::fromUtf8(reinterpret_cast<const char*>(name));
    return family;
}

QString DefaultSans()
{
    if (Installed(kDefaultSans))
        return kDefaultSans;
    return LocaleFreeName(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

QString Resolve(const QString& name)
{
    for (const Substitution& entry : Substitutions()) {
        if (name.compare(QString::fromUtf8(entry.Name), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString& candidate : entry.Candidates)
            if (Installed(candidate))
                return candidate;
        return DefaultSans();
    }
    if (!name.isEmpty() && Installed(name))
        return name;
    return DefaultSans();
}

} // namespace

void RegisterFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        EnsureGuiSession();
        // A QFont asked for by one of the product's names outside TFont finds the same
        // families as our own fonts do. Menus, hints and message boxes ask for no name:
        // they keep the desktop's own font.
        for (const Substitution& entry : Substitutions())
            QFont::insertSubstitutions(QString::fromUtf8(entry.Name), entry.Candidates);
    });
}

std::string ResolvedFamily(const std::string& name)
{
    EnsureGuiSession();
    static std::map<std::string, std::string> cache;
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    const std::string family = Resolve(QString::fromStdString(name)).toStdString();
    cache.emplace(name, family);
    return family;
}

std::string ResolvedFamily(const TFont& font)
{
    return ResolvedFamily(font.Name());
}

} // namespace hx
