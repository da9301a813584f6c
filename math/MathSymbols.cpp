#include "math/MathSymbols.hpp"

#include <algorithm>
#include <array>

namespace MathSymbols {
namespace {

using enum Kind;

// Compares a table's ASCII name with a command name from the source.
constexpr int compare(std::string_view a, std::u16string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t x = static_cast<unsigned char>(a[i]);
    if (x != b[i]) return x < b[i] ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class Entry, std::size_t N>
constexpr std::array<Entry, N> sortedByName(std::array<Entry, N> table) {
  std::sort(table.begin(), table.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return table;
}

template <class Entry, std::size_t N>
const Entry* find(const std::array<Entry, N>& table, std::u16string_view name) {
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const Entry& entry, std::u16string_view key) { return compare(entry.name, key) < 0; });
  return it != table.end() && compare(it->name, name) == 0 ? &*it : nullptr;
}

constexpr auto symbols = sortedByName(std::to_array<Symbol>({
    // Greek and Hebrew letters
    {"alpha", 0x3B1, letter}, {"beta", 0x3B2, letter}, {"gamma", 0x3B3, letter}, {"delta", 0x3B4, letter},
    {"epsilon", 0x3F5, letter}, {"varepsilon", 0x3B5, letter}, {"zeta", 0x3B6, letter}, {"eta", 0x3B7, letter},
    {"theta", 0x3B8, letter}, {"vartheta", 0x3D1, letter}, {"iota", 0x3B9, letter}, {"kappa", 0x3BA, letter},
    {"varkappa", 0x3F0, letter}, {"lambda", 0x3BB, letter}, {"mu", 0x3BC, letter}, {"nu", 0x3BD, letter},
    {"xi", 0x3BE, letter}, {"omicron", 0x3BF, letter}, {"pi", 0x3C0, letter}, {"varpi", 0x3D6, letter},
    {"rho", 0x3C1, letter}, {"varrho", 0x3F1, letter}, {"sigma", 0x3C3, letter}, {"varsigma", 0x3C2, letter},
    {"tau", 0x3C4, letter}, {"upsilon", 0x3C5, letter}, {"phi", 0x3D5, letter}, {"varphi", 0x3C6, letter},
    {"chi", 0x3C7, letter}, {"psi", 0x3C8, letter}, {"omega", 0x3C9, letter}, {"digamma", 0x3DD, letter},
    {"Gamma", 0x393, upright}, {"Delta", 0x394, upright}, {"Theta", 0x398, upright}, {"Lambda", 0x39B, upright},
    {"Xi", 0x39E, upright}, {"Pi", 0x3A0, upright}, {"Sigma", 0x3A3, upright}, {"Upsilon", 0x3A5, upright},
    {"Phi", 0x3A6, upright}, {"Psi", 0x3A8, upright}, {"Omega", 0x3A9, upright},
    {"varGamma", 0x1D6E4, letter}, {"varDelta", 0x1D6E5, letter}, {"varTheta", 0x1D6E9, letter},
    {"varLambda", 0x1D6EC, letter}, {"varXi", 0x1D6EF, letter}, {"varPi", 0x1D6F1, letter},
    {"varSigma", 0x1D6F4, letter}, {"varUpsilon", 0x1D6F6, letter}, {"varPhi", 0x1D6F7, letter},
    {"varPsi", 0x1D6F9, letter}, {"varOmega", 0x1D6FA, letter},
    {"aleph", 0x2135, ordinary}, {"beth", 0x2136, ordinary}, {"gimel", 0x2137, ordinary},
    {"daleth", 0x2138, ordinary},
    // Ordinary symbols
    {"infty", 0x221E, ordinary}, {"nabla", 0x2207, upright}, {"partial", 0x2202, ordinary},
    {"forall", 0x2200, ordinary}, {"exists", 0x2203, ordinary}, {"nexists", 0x2204, ordinary},
    {"emptyset", 0x2205, ordinary}, {"varnothing", 0x2205, ordinary}, {"neg", 0xAC, ordinary},
    {"lnot", 0xAC, ordinary}, {"top", 0x22A4, ordinary}, {"bot", 0x22A5, ordinary}, {"angle", 0x2220, ordinary},
    {"measuredangle", 0x2221, ordinary}, {"sphericalangle", 0x2222, ordinary}, {"triangle", 0x25B3, ordinary},
    {"hbar", 0x210F, ordinary}, {"hslash", 0x210F, ordinary}, {"ell", 0x2113, ordinary}, {"wp", 0x2118, ordinary},
    {"Re", 0x211C, ordinary}, {"Im", 0x2111, ordinary}, {"imath", 0x131, letter}, {"jmath", 0x237, letter},
    {"prime", 0x2032, ordinary}, {"backprime", 0x2035, ordinary}, {"surd", 0x221A, ordinary},
    {"flat", 0x266D, ordinary}, {"natural", 0x266E, ordinary}, {"sharp", 0x266F, ordinary},
    {"clubsuit", 0x2663, ordinary}, {"diamondsuit", 0x2662, ordinary}, {"heartsuit", 0x2661, ordinary},
    {"spadesuit", 0x2660, ordinary}, {"Box", 0x25A1, ordinary}, {"square", 0x25A1, ordinary},
    {"blacksquare", 0x25A0, ordinary}, {"lozenge", 0x25CA, ordinary}, {"blacklozenge", 0x29EB, ordinary},
    {"bigstar", 0x2605, ordinary}, {"checkmark", 0x2713, ordinary}, {"circledR", 0xAE, ordinary},
    {"circledS", 0x24C8, ordinary}, {"complement", 0x2201, ordinary}, {"mho", 0x2127, ordinary},
    {"eth", 0xF0, ordinary}, {"Finv", 0x2132, ordinary}, {"Game", 0x2141, ordinary}, {"Bbbk", 0x1D55C, ordinary},
    {"vartriangle", 0x25B3, ordinary}, {"blacktriangle", 0x25B4, ordinary},
    {"blacktriangledown", 0x25BE, ordinary}, {"triangledown", 0x25BF, ordinary}, {"diagup", 0x2215, ordinary},
    {"diagdown", 0x2216, ordinary}, {"degree", 0xB0, ordinary}, {"dag", 0x2020, ordinary},
    {"ddag", 0x2021, ordinary}, {"S", 0xA7, ordinary}, {"P", 0xB6, ordinary}, {"copyright", 0xA9, ordinary},
    {"pounds", 0xA3, ordinary}, {"yen", 0xA5, ordinary}, {"#", u'#', ordinary}, {"%", u'%', ordinary},
    {"&", u'&', ordinary}, {"$", u'$', ordinary}, {"_", u'_', ordinary},
    {"ldots", 0x2026, dots}, {"dots", 0x2026, dots}, {"dotsc", 0x2026, dots}, {"dotso", 0x2026, dots},
    {"cdots", 0x22EF, dots}, {"dotsb", 0x22EF, dots}, {"dotsm", 0x22EF, dots}, {"dotsi", 0x22EF, dots},
    {"vdots", 0x22EE, ordinary}, {"ddots", 0x22F1, dots}, {"iddots", 0x22F0, dots},
    // Binary operators
    {"pm", 0xB1, bin}, {"mp", 0x2213, bin}, {"times", 0xD7, bin}, {"div", 0xF7, bin}, {"cdot", 0x22C5, bin},
    {"ast", 0x2217, bin}, {"star", 0x22C6, bin}, {"circ", 0x2218, bin}, {"bullet", 0x2219, bin},
    {"oplus", 0x2295, bin}, {"ominus", 0x2296, bin}, {"otimes", 0x2297, bin}, {"oslash", 0x2298, bin},
    {"odot", 0x2299, bin}, {"cap", 0x2229, bin}, {"cup", 0x222A, bin}, {"uplus", 0x228E, bin},
    {"sqcap", 0x2293, bin}, {"sqcup", 0x2294, bin}, {"vee", 0x2228, bin}, {"lor", 0x2228, bin},
    {"wedge", 0x2227, bin}, {"land", 0x2227, bin}, {"setminus", 0x2216, bin}, {"smallsetminus", 0x2216, bin},
    {"wr", 0x2240, bin}, {"diamond", 0x22C4, bin}, {"bigtriangleup", 0x25B3, bin},
    {"bigtriangledown", 0x25BD, bin}, {"triangleleft", 0x25C3, bin}, {"triangleright", 0x25B9, bin},
    {"lhd", 0x22B2, bin}, {"rhd", 0x22B3, bin}, {"unlhd", 0x22B4, bin}, {"unrhd", 0x22B5, bin},
    {"amalg", 0x2A3F, bin}, {"dagger", 0x2020, bin}, {"ddagger", 0x2021, bin}, {"dotplus", 0x2214, bin},
    {"Cap", 0x22D2, bin}, {"doublecap", 0x22D2, bin}, {"Cup", 0x22D3, bin}, {"doublecup", 0x22D3, bin},
    {"barwedge", 0x22BC, bin}, {"veebar", 0x22BB, bin}, {"doublebarwedge", 0x2A5E, bin},
    {"boxminus", 0x229F, bin}, {"boxtimes", 0x22A0, bin}, {"boxdot", 0x22A1, bin}, {"boxplus", 0x229E, bin},
    {"divideontimes", 0x22C7, bin}, {"ltimes", 0x22C9, bin}, {"rtimes", 0x22CA, bin},
    {"leftthreetimes", 0x22CB, bin}, {"rightthreetimes", 0x22CC, bin}, {"curlywedge", 0x22CF, bin},
    {"curlyvee", 0x22CE, bin}, {"circleddash", 0x229D, bin}, {"circledast", 0x229B, bin},
    {"circledcirc", 0x229A, bin}, {"centerdot", 0x22C5, bin}, {"intercal", 0x22BA, bin}, {"bigcirc", 0x25EF, bin},
    // Relations
    {"lt", u'<', rel}, {"gt", u'>', rel}, {"le", 0x2264, rel}, {"leq", 0x2264, rel}, {"ge", 0x2265, rel}, {"geq", 0x2265, rel}, {"equiv", 0x2261, rel},
    {"models", 0x22A7, rel}, {"prec", 0x227A, rel}, {"succ", 0x227B, rel}, {"sim", 0x223C, rel},
    {"perp", 0x22A5, rel}, {"preceq", 0x2AAF, rel}, {"succeq", 0x2AB0, rel}, {"simeq", 0x2243, rel},
    {"mid", 0x2223, rel}, {"ll", 0x226A, rel}, {"gg", 0x226B, rel}, {"asymp", 0x224D, rel},
    {"parallel", 0x2225, rel}, {"subset", 0x2282, rel}, {"supset", 0x2283, rel}, {"approx", 0x2248, rel},
    {"bowtie", 0x22C8, rel}, {"Join", 0x22C8, rel}, {"subseteq", 0x2286, rel}, {"supseteq", 0x2287, rel},
    {"cong", 0x2245, rel}, {"sqsubset", 0x228F, rel}, {"sqsupset", 0x2290, rel}, {"ne", 0x2260, rel},
    {"neq", 0x2260, rel}, {"smile", 0x2323, rel}, {"sqsubseteq", 0x2291, rel}, {"sqsupseteq", 0x2292, rel},
    {"doteq", 0x2250, rel}, {"frown", 0x2322, rel}, {"in", 0x2208, rel}, {"ni", 0x220B, rel},
    {"owns", 0x220B, rel}, {"propto", 0x221D, rel}, {"vdash", 0x22A2, rel}, {"dashv", 0x22A3, rel},
    {"notin", 0x2209, rel}, {"coloneqq", 0x2254, rel}, {"eqqcolon", 0x2255, rel}, {"leqq", 0x2266, rel},
    {"leqslant", 0x2A7D, rel}, {"eqslantless", 0x2A95, rel}, {"lesssim", 0x2272, rel},
    {"lessapprox", 0x2A85, rel}, {"approxeq", 0x224A, rel}, {"lessdot", 0x22D6, rel}, {"lll", 0x22D8, rel},
    {"llless", 0x22D8, rel}, {"lessgtr", 0x2276, rel}, {"lesseqgtr", 0x22DA, rel}, {"lesseqqgtr", 0x2A8B, rel},
    {"doteqdot", 0x2251, rel}, {"Doteq", 0x2251, rel}, {"risingdotseq", 0x2253, rel},
    {"fallingdotseq", 0x2252, rel}, {"backsim", 0x223D, rel}, {"backsimeq", 0x22CD, rel},
    {"subseteqq", 0x2AC5, rel}, {"Subset", 0x22D0, rel}, {"preccurlyeq", 0x227C, rel},
    {"curlyeqprec", 0x22DE, rel}, {"precsim", 0x227E, rel}, {"precapprox", 0x2AB7, rel},
    {"vartriangleleft", 0x22B2, rel}, {"trianglelefteq", 0x22B4, rel}, {"vDash", 0x22A8, rel},
    {"Vvdash", 0x22AA, rel}, {"smallsmile", 0x2323, rel}, {"smallfrown", 0x2322, rel}, {"bumpeq", 0x224F, rel},
    {"Bumpeq", 0x224E, rel}, {"geqq", 0x2267, rel}, {"geqslant", 0x2A7E, rel}, {"eqslantgtr", 0x2A96, rel},
    {"gtrsim", 0x2273, rel}, {"gtrapprox", 0x2A86, rel}, {"gtrdot", 0x22D7, rel}, {"ggg", 0x22D9, rel},
    {"gggtr", 0x22D9, rel}, {"gtrless", 0x2277, rel}, {"gtreqless", 0x22DB, rel}, {"gtreqqless", 0x2A8C, rel},
    {"eqcirc", 0x2256, rel}, {"circeq", 0x2257, rel}, {"triangleq", 0x225C, rel}, {"thicksim", 0x223C, rel},
    {"thickapprox", 0x2248, rel}, {"supseteqq", 0x2AC6, rel}, {"Supset", 0x22D1, rel},
    {"succcurlyeq", 0x227D, rel}, {"curlyeqsucc", 0x22DF, rel}, {"succsim", 0x227F, rel},
    {"succapprox", 0x2AB8, rel}, {"vartriangleright", 0x22B3, rel}, {"trianglerighteq", 0x22B5, rel},
    {"Vdash", 0x22A9, rel}, {"shortmid", 0x2223, rel}, {"shortparallel", 0x2225, rel}, {"between", 0x226C, rel},
    {"pitchfork", 0x22D4, rel}, {"varpropto", 0x221D, rel}, {"blacktriangleleft", 0x25C0, rel},
    {"therefore", 0x2234, rel}, {"backepsilon", 0x220D, rel}, {"blacktriangleright", 0x25B6, rel},
    {"because", 0x2235, rel},
    // Negated relations
    {"nless", 0x226E, rel}, {"nleq", 0x2270, rel}, {"nleqslant", 0x2270, rel}, {"nleqq", 0x2270, rel},
    {"lneq", 0x2A87, rel}, {"lneqq", 0x2268, rel}, {"lvertneqq", 0x2268, rel}, {"lnsim", 0x22E6, rel},
    {"lnapprox", 0x2A89, rel}, {"nprec", 0x2280, rel}, {"npreceq", 0x22E0, rel}, {"precneqq", 0x2AB5, rel},
    {"precnsim", 0x22E8, rel}, {"precnapprox", 0x2AB9, rel}, {"nsim", 0x2241, rel}, {"nshortmid", 0x2224, rel},
    {"nmid", 0x2224, rel}, {"nvdash", 0x22AC, rel}, {"nvDash", 0x22AD, rel}, {"ntriangleleft", 0x22EA, rel},
    {"ntrianglelefteq", 0x22EC, rel}, {"nsubseteq", 0x2288, rel}, {"nsubseteqq", 0x2288, rel},
    {"subsetneq", 0x228A, rel}, {"varsubsetneq", 0x228A, rel}, {"subsetneqq", 0x2ACB, rel},
    {"varsubsetneqq", 0x2ACB, rel}, {"ngtr", 0x226F, rel}, {"ngeq", 0x2271, rel}, {"ngeqslant", 0x2271, rel},
    {"ngeqq", 0x2271, rel}, {"gneq", 0x2A88, rel}, {"gneqq", 0x2269, rel}, {"gvertneqq", 0x2269, rel},
    {"gnsim", 0x22E7, rel}, {"gnapprox", 0x2A8A, rel}, {"nsucc", 0x2281, rel}, {"nsucceq", 0x22E1, rel},
    {"succneqq", 0x2AB6, rel}, {"succnsim", 0x22E9, rel}, {"succnapprox", 0x2ABA, rel}, {"ncong", 0x2247, rel},
    {"nshortparallel", 0x2226, rel}, {"nparallel", 0x2226, rel}, {"nVDash", 0x22AF, rel},
    {"nVdash", 0x22AE, rel}, {"ntriangleright", 0x22EB, rel}, {"ntrianglerighteq", 0x22ED, rel},
    {"nsupseteq", 0x2289, rel}, {"nsupseteqq", 0x2289, rel}, {"supsetneq", 0x228B, rel},
    {"varsupsetneq", 0x228B, rel}, {"supsetneqq", 0x2ACC, rel}, {"varsupsetneqq", 0x2ACC, rel},
    // Arrows
    {"leftarrow", 0x2190, rel}, {"gets", 0x2190, rel}, {"rightarrow", 0x2192, rel}, {"to", 0x2192, rel},
    {"uparrow", 0x2191, rel}, {"downarrow", 0x2193, rel}, {"leftrightarrow", 0x2194, rel},
    {"updownarrow", 0x2195, rel}, {"nwarrow", 0x2196, rel}, {"nearrow", 0x2197, rel}, {"searrow", 0x2198, rel},
    {"swarrow", 0x2199, rel}, {"Leftarrow", 0x21D0, rel}, {"Rightarrow", 0x21D2, rel}, {"Uparrow", 0x21D1, rel},
    {"Downarrow", 0x21D3, rel}, {"Leftrightarrow", 0x21D4, rel}, {"Updownarrow", 0x21D5, rel},
    {"mapsto", 0x21A6, rel}, {"longmapsto", 0x27FC, rel}, {"hookleftarrow", 0x21A9, rel},
    {"hookrightarrow", 0x21AA, rel}, {"leftharpoonup", 0x21BC, rel}, {"leftharpoondown", 0x21BD, rel},
    {"rightharpoonup", 0x21C0, rel}, {"rightharpoondown", 0x21C1, rel}, {"rightleftharpoons", 0x21CC, rel},
    {"leftrightharpoons", 0x21CB, rel}, {"longleftarrow", 0x27F5, rel}, {"longrightarrow", 0x27F6, rel},
    {"longleftrightarrow", 0x27F7, rel}, {"Longleftarrow", 0x27F8, rel}, {"Longrightarrow", 0x27F9, rel},
    {"Longleftrightarrow", 0x27FA, rel}, {"iff", 0x27FA, rel}, {"implies", 0x27F9, rel},
    {"impliedby", 0x27F8, rel}, {"leadsto", 0x219D, rel}, {"rightsquigarrow", 0x219D, rel},
    {"leftrightsquigarrow", 0x21AD, rel}, {"dashrightarrow", 0x21E2, rel}, {"dashleftarrow", 0x21E0, rel},
    {"leftleftarrows", 0x21C7, rel}, {"leftrightarrows", 0x21C6, rel}, {"Lleftarrow", 0x21DA, rel},
    {"twoheadleftarrow", 0x219E, rel}, {"leftarrowtail", 0x21A2, rel}, {"looparrowleft", 0x21AB, rel},
    {"curvearrowleft", 0x21B6, rel}, {"circlearrowleft", 0x21BA, rel}, {"Lsh", 0x21B0, rel},
    {"upuparrows", 0x21C8, rel}, {"upharpoonleft", 0x21BF, rel}, {"downharpoonleft", 0x21C3, rel},
    {"multimap", 0x22B8, rel}, {"rightrightarrows", 0x21C9, rel}, {"rightleftarrows", 0x21C4, rel},
    {"Rrightarrow", 0x21DB, rel}, {"twoheadrightarrow", 0x21A0, rel}, {"rightarrowtail", 0x21A3, rel},
    {"looparrowright", 0x21AC, rel}, {"curvearrowright", 0x21B7, rel}, {"circlearrowright", 0x21BB, rel},
    {"Rsh", 0x21B1, rel}, {"downdownarrows", 0x21CA, rel}, {"upharpoonright", 0x21BE, rel},
    {"restriction", 0x21BE, rel}, {"downharpoonright", 0x21C2, rel}, {"nleftarrow", 0x219A, rel},
    {"nrightarrow", 0x219B, rel}, {"nLeftarrow", 0x21CD, rel}, {"nRightarrow", 0x21CF, rel},
    {"nleftrightarrow", 0x21AE, rel}, {"nLeftrightarrow", 0x21CE, rel},
    // Delimiters and punctuation
    {"{", u'{', open}, {"}", u'}', close}, {"lbrace", u'{', open}, {"rbrace", u'}', close},
    {"lbrack", u'[', open}, {"rbrack", u']', close}, {"langle", 0x27E8, open}, {"rangle", 0x27E9, close},
    {"lfloor", 0x230A, open}, {"rfloor", 0x230B, close}, {"lceil", 0x2308, open}, {"rceil", 0x2309, close},
    {"lvert", u'|', open}, {"rvert", u'|', close}, {"lVert", 0x2016, open}, {"rVert", 0x2016, close},
    {"lgroup", 0x27EE, open}, {"rgroup", 0x27EF, close}, {"lmoustache", 0x23B0, open},
    {"rmoustache", 0x23B1, close}, {"ulcorner", 0x231C, open}, {"urcorner", 0x231D, close},
    {"llcorner", 0x231E, open}, {"lrcorner", 0x231F, close}, {"vert", u'|', fence}, {"|", 0x2016, fence},
    {"Vert", 0x2016, fence}, {"backslash", u'\\', fence}, {"colon", u':', punct}, {"ldotp", u'.', punct},
    {"cdotp", 0x22C5, punct},
    // Large operators
    {"sum", 0x2211, largeOp}, {"prod", 0x220F, largeOp}, {"coprod", 0x2210, largeOp},
    {"bigcup", 0x22C3, largeOp}, {"bigcap", 0x22C2, largeOp}, {"bigvee", 0x22C1, largeOp},
    {"bigwedge", 0x22C0, largeOp}, {"bigoplus", 0x2A01, largeOp}, {"bigotimes", 0x2A02, largeOp},
    {"bigodot", 0x2A00, largeOp}, {"biguplus", 0x2A04, largeOp}, {"bigsqcup", 0x2A06, largeOp},
    {"int", 0x222B, integral}, {"iint", 0x222C, integral}, {"iiint", 0x222D, integral},
    {"iiiint", 0x2A0C, integral}, {"oint", 0x222E, integral}, {"oiint", 0x222F, integral},
    {"oiiint", 0x2230, integral}, {"smallint", 0x222B, integral}, {"intop", 0x222B, largeOp},
}));

constexpr auto functions = sortedByName(std::to_array<Function>({
    {"arccos", u"arccos", false}, {"arcsin", u"arcsin", false}, {"arctan", u"arctan", false},
    {"arg", u"arg", false}, {"cos", u"cos", false}, {"cosh", u"cosh", false}, {"cot", u"cot", false},
    {"coth", u"coth", false}, {"csc", u"csc", false}, {"deg", u"deg", false}, {"det", u"det", true},
    {"dim", u"dim", false}, {"exp", u"exp", false}, {"gcd", u"gcd", true}, {"hom", u"hom", false},
    {"inf", u"inf", true}, {"ker", u"ker", false}, {"lg", u"lg", false}, {"lim", u"lim", true},
    {"liminf", u"lim\u2006inf", true}, {"limsup", u"lim\u2006sup", true}, {"ln", u"ln", false},
    {"log", u"log", false}, {"max", u"max", true}, {"min", u"min", true}, {"Pr", u"Pr", true},
    {"sec", u"sec", false}, {"sin", u"sin", false}, {"sinh", u"sinh", false}, {"sup", u"sup", true},
    {"tan", u"tan", false}, {"tanh", u"tanh", false}, {"argmax", u"arg\u2006max", true},
    {"argmin", u"arg\u2006min", true}, {"injlim", u"inj\u2006lim", true}, {"projlim", u"proj\u2006lim", true},
}));

// Wide accents use the combining marks for which math fonts carry horizontal variants: browsers
// stretch those, and leave the spacing forms at one size.
constexpr auto accents = sortedByName(std::to_array<Accent>({
    {"hat", u'^', false, false, true}, {"widehat", 0x302, true, false, true},
    {"check", 0x2C7, false, false, true}, {"widecheck", 0x30C, true, false, true},
    {"tilde", u'~', false, false, true}, {"widetilde", 0x303, true, false, true},
    {"acute", 0xB4, false, false, true}, {"grave", u'`', false, false, true},
    {"dot", 0x2D9, false, false, true}, {"ddot", 0xA8, false, false, true}, {"dddot", 0x20DB, false, false, true},
    {"breve", 0x2D8, false, false, true}, {"bar", 0xAF, false, false, true}, {"vec", 0x2192, false, false, true},
    {"mathring", 0x2DA, false, false, true}, {"overline", 0x332, true, false, true},
    {"underline", 0x332, true, true, true}, {"overrightarrow", 0x2192, true, false, true},
    {"overleftarrow", 0x2190, true, false, true}, {"overleftrightarrow", 0x2194, true, false, true},
    {"underrightarrow", 0x2192, true, true, true}, {"underleftarrow", 0x2190, true, true, true},
    {"underleftrightarrow", 0x2194, true, true, true}, {"overbrace", 0x23DE, true, false, false},
    {"underbrace", 0x23DF, true, true, false}, {"overparen", 0x23DC, true, false, false},
    {"underparen", 0x23DD, true, true, false},
}));

struct Negation {
  char32_t relation;
  char32_t negated;
};

constexpr auto negations = std::to_array<Negation>({
    {u'=', 0x2260}, {u'<', 0x226E}, {u'>', 0x226F}, {0x2264, 0x2270}, {0x2265, 0x2271}, {0x2208, 0x2209},
    {0x220B, 0x220C}, {0x2282, 0x2284}, {0x2283, 0x2285}, {0x2286, 0x2288}, {0x2287, 0x2289},
    {0x2261, 0x2262}, {0x223C, 0x2241}, {0x2248, 0x2249}, {0x2245, 0x2247}, {0x2243, 0x2244},
    {0x2223, 0x2224}, {0x2225, 0x2226}, {0x227A, 0x2280}, {0x227B, 0x2281}, {0x22A2, 0x22AC},
    {0x22A8, 0x22AD}, {0x2203, 0x2204}, {0x2192, 0x219B}, {0x2190, 0x219A}, {0x21D2, 0x21CF},
});

struct ColourName {
  std::string_view name;
};

constexpr auto colours = sortedByName(std::to_array<ColourName>({
    {"aliceblue"}, {"antiquewhite"}, {"aqua"}, {"aquamarine"}, {"azure"}, {"beige"}, {"bisque"}, {"black"},
    {"blanchedalmond"}, {"blue"}, {"blueviolet"}, {"brown"}, {"burlywood"}, {"cadetblue"}, {"chartreuse"},
    {"chocolate"}, {"coral"}, {"cornflowerblue"}, {"cornsilk"}, {"crimson"}, {"cyan"}, {"darkblue"},
    {"darkcyan"}, {"darkgoldenrod"}, {"darkgray"}, {"darkgreen"}, {"darkgrey"}, {"darkkhaki"},
    {"darkmagenta"}, {"darkolivegreen"}, {"darkorange"}, {"darkorchid"}, {"darkred"}, {"darksalmon"},
    {"darkseagreen"}, {"darkslateblue"}, {"darkslategray"}, {"darkslategrey"}, {"darkturquoise"},
    {"darkviolet"}, {"deeppink"}, {"deepskyblue"}, {"dimgray"}, {"dimgrey"}, {"dodgerblue"}, {"firebrick"},
    {"floralwhite"}, {"forestgreen"}, {"fuchsia"}, {"gainsboro"}, {"ghostwhite"}, {"gold"}, {"goldenrod"},
    {"gray"}, {"green"}, {"greenyellow"}, {"grey"}, {"honeydew"}, {"hotpink"}, {"indianred"}, {"indigo"},
    {"ivory"}, {"khaki"}, {"lavender"}, {"lavenderblush"}, {"lawngreen"}, {"lemonchiffon"}, {"lightblue"},
    {"lightcoral"}, {"lightcyan"}, {"lightgoldenrodyellow"}, {"lightgray"}, {"lightgreen"}, {"lightgrey"},
    {"lightpink"}, {"lightsalmon"}, {"lightseagreen"}, {"lightskyblue"}, {"lightslategray"},
    {"lightslategrey"}, {"lightsteelblue"}, {"lightyellow"}, {"lime"}, {"limegreen"}, {"linen"}, {"magenta"},
    {"maroon"}, {"mediumaquamarine"}, {"mediumblue"}, {"mediumorchid"}, {"mediumpurple"},
    {"mediumseagreen"}, {"mediumslateblue"}, {"mediumspringgreen"}, {"mediumturquoise"},
    {"mediumvioletred"}, {"midnightblue"}, {"mintcream"}, {"mistyrose"}, {"moccasin"}, {"navajowhite"},
    {"navy"}, {"oldlace"}, {"olive"}, {"olivedrab"}, {"orange"}, {"orangered"}, {"orchid"},
    {"palegoldenrod"}, {"palegreen"}, {"paleturquoise"}, {"palevioletred"}, {"papayawhip"}, {"peachpuff"},
    {"peru"}, {"pink"}, {"plum"}, {"powderblue"}, {"purple"}, {"rebeccapurple"}, {"red"}, {"rosybrown"},
    {"royalblue"}, {"saddlebrown"}, {"salmon"}, {"sandybrown"}, {"seagreen"}, {"seashell"}, {"sienna"},
    {"silver"}, {"skyblue"}, {"slateblue"}, {"slategray"}, {"slategrey"}, {"snow"}, {"springgreen"},
    {"steelblue"}, {"tan"}, {"teal"}, {"thistle"}, {"tomato"}, {"turquoise"}, {"violet"}, {"wheat"},
    {"white"}, {"whitesmoke"}, {"yellow"}, {"yellowgreen"},
}));

}  // namespace

const Symbol* symbol(std::u16string_view name) { return find(symbols, name); }
const Function* function(std::u16string_view name) { return find(functions, name); }
const Accent* accent(std::u16string_view name) { return find(accents, name); }

char32_t negation(char32_t relation) {
  for (const Negation& entry : negations)
    if (entry.relation == relation) return entry.negated;
  return 0;
}

bool isNamedColour(std::u16string_view name) { return find(colours, name) != nullptr; }

}  // namespace MathSymbols
