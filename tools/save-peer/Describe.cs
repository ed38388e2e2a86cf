// The record's description: the JSON text the game's own save tool prints for
// a record, byte for byte (two-space indent, one good per line, members in
// declaration order, then whether the goods are shared), so that the two can
// be compared as bytes. Strings keep their UTF-8 text; only '"', '\', control
// characters and unpaired surrogates are escaped.
using System;
using System.Collections.Generic;
using System.Text;

static class Describe
{
    public static string Record(GameProgress.Data d)
    {
        var s = new StringBuilder();
        s.Append("{\n  \"goodsSimit\": ");
        List(s, d.goodsSimit);
        s.Append(",\n  \"goodsPlate\": ");
        List(s, d.goodsPlate);
        s.Append(",\n  \"goodsAll\": ");
        Map(s, d.goodsAll);
        s.Append(",\n  \"selectedSimit\": ");
        Good(s, d.selectedSimit);
        s.Append(",\n  \"selectedPlate\": ");
        Good(s, d.selectedPlate);
        s.Append(",\n  \"scoreLast\": ").Append(d.scoreLast);
        s.Append(",\n  \"scoreBest\": ").Append(d.scoreBest);
        s.Append(",\n  \"scoreTotal\": ").Append(d.scoreTotal);
        s.Append(",\n  \"currentVersion\": ");
        Text(s, d.currentVersion);
        s.Append(",\n  \"sharedSimit\": ").Append(Flag(SharedSelected(d, d.selectedSimit, d.goodsSimit)));
        s.Append(",\n  \"sharedPlate\": ").Append(Flag(SharedSelected(d, d.selectedPlate, d.goodsPlate)));
        s.Append(",\n  \"sharedAll\": ").Append(Flag(SharedAll(d)));
        s.Append("\n}\n");
        return s.ToString();
    }

    // The selected good is the very object of its list entry and of its map value.
    public static bool SharedSelected(GameProgress.Data d, GameContent.DataGood selected, List<GameContent.DataGood> list)
    {
        if (selected == null || d.goodsAll == null) return false;
        GameContent.DataGood inMap;
        return ReferenceEquals(Find(list, selected.id), selected) && d.goodsAll.TryGetValue(selected.id, out inMap) &&
               ReferenceEquals(inMap, selected);
    }

    // Every map value is the very object of the list entry with its key (true for an empty map).
    public static bool SharedAll(GameProgress.Data d)
    {
        if (d.goodsAll == null) return false;
        foreach (KeyValuePair<int, GameContent.DataGood> kv in d.goodsAll)
        {
            GameContent.DataGood inList = Find(d.goodsSimit, kv.Key) ?? Find(d.goodsPlate, kv.Key);
            if (kv.Value == null || !ReferenceEquals(inList, kv.Value)) return false;
        }
        return true;
    }

    // The first entry with this id.
    static GameContent.DataGood Find(List<GameContent.DataGood> list, int id)
    {
        if (list == null) return null;
        foreach (GameContent.DataGood g in list)
            if (g != null && g.id == id) return g;
        return null;
    }

    static string Flag(bool b) { return b ? "true" : "false"; }

    static void List(StringBuilder s, List<GameContent.DataGood> list)
    {
        if (list == null) { s.Append("null"); return; }
        if (list.Count == 0) { s.Append("[]"); return; }
        s.Append("[\n");
        for (int i = 0; i < list.Count; i++)
        {
            s.Append("    ");
            Good(s, list[i]);
            s.Append(i + 1 < list.Count ? ",\n" : "\n");
        }
        s.Append("  ]");
    }

    static void Map(StringBuilder s, Dictionary<int, GameContent.DataGood> map)
    {
        if (map == null) { s.Append("null"); return; }
        if (map.Count == 0) { s.Append("[]"); return; }
        s.Append("[\n");
        bool first = true;
        foreach (KeyValuePair<int, GameContent.DataGood> kv in map)
        {
            if (!first) s.Append(",\n");
            first = false;
            s.Append("    {\"key\": ").Append(kv.Key).Append(", \"value\": ");
            Good(s, kv.Value);
            s.Append('}');
        }
        s.Append("\n  ]");
    }

    static void Good(StringBuilder s, GameContent.DataGood g)
    {
        if (g == null) { s.Append("null"); return; }
        s.Append("{\"type\": ");
        if (g.type == GameContent.DataGood.Type.Simit) s.Append("\"Simit\"");
        else if (g.type == GameContent.DataGood.Type.Tabak) s.Append("\"Tabak\"");
        else s.Append((int)g.type);
        s.Append(", \"id\": ").Append(g.id);
        s.Append(", \"price\": ").Append(g.price);
        s.Append(", \"isSelected\": ").Append(Flag(g.isSelected));
        s.Append(", \"isAvailable\": ").Append(Flag(g.isAvailable));
        s.Append(", \"isBought\": ").Append(Flag(g.isBought));
        s.Append(", \"imageName\": ");
        Text(s, g.imageName);
        s.Append(", \"templatePath\": ");
        Text(s, g.templatePath);
        s.Append('}');
    }

    static void Text(StringBuilder s, string t)
    {
        if (t == null) { s.Append("null"); return; }
        s.Append('"');
        for (int i = 0; i < t.Length; i++)
        {
            char c = t[i];
            switch (c)
            {
                case '"': s.Append("\\\""); break;
                case '\\': s.Append("\\\\"); break;
                case '\n': s.Append("\\n"); break;
                case '\r': s.Append("\\r"); break;
                case '\t': s.Append("\\t"); break;
                case '\b': s.Append("\\b"); break;
                case '\f': s.Append("\\f"); break;
                default:
                    bool paired = char.IsHighSurrogate(c) ? i + 1 < t.Length && char.IsLowSurrogate(t[i + 1])
                                  : char.IsLowSurrogate(c) ? i > 0 && char.IsHighSurrogate(t[i - 1])
                                  : true;
                    if (c < ' ' || !paired) s.Append("\\u").Append(((int)c).ToString("x4"));
                    else s.Append(c);
                    break;
            }
        }
        s.Append('"');
    }
}
