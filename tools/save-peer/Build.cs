// A record built from its description the way the game builds one, which
// decides the bytes the formatter writes: each list is a new List filled by
// Add in the order given, the map a new Dictionary filled by Add in the order
// given, and there is one object per good id: the list entries are made
// first, and a map value or a selection with a listed id is that very entry
// (its fields must then be the same). A good no list holds gets one object of
// its own, shared by every later mention of its id. The sharing results at
// the end of a description are accepted and not read.
using System.Collections.Generic;

sealed class Build
{
    readonly Dictionary<int, GameContent.DataGood> byId = new Dictionary<int, GameContent.DataGood>();

    static readonly string[] RecordMembers = {
        "goodsSimit", "goodsPlate", "goodsAll", "selectedSimit", "selectedPlate", "scoreLast", "scoreBest", "scoreTotal",
        "currentVersion" };
    static readonly string[] Results = { "sharedSimit", "sharedPlate", "sharedAll" };
    static readonly string[] GoodMembers = {
        "type", "id", "price", "isSelected", "isAvailable", "isBought", "imageName", "templatePath" };

    public static GameProgress.Data Record(object description)
    {
        var members = Members(description, "the record", RecordMembers, Results);
        var b = new Build();
        var d = new GameProgress.Data();
        d.goodsSimit = b.List(members["goodsSimit"], "goodsSimit");
        d.goodsPlate = b.List(members["goodsPlate"], "goodsPlate");
        d.goodsAll = b.Map(members["goodsAll"]);
        d.selectedSimit = b.Mention(members["selectedSimit"], "selectedSimit");
        d.selectedPlate = b.Mention(members["selectedPlate"], "selectedPlate");
        d.scoreLast = Int(members["scoreLast"], "scoreLast");
        d.scoreBest = Int(members["scoreBest"], "scoreBest");
        d.scoreTotal = Int(members["scoreTotal"], "scoreTotal");
        d.currentVersion = Text(members["currentVersion"], "currentVersion");
        return d;
    }

    List<GameContent.DataGood> List(object value, string where)
    {
        if (value == null) return null;
        var items = value as List<object>;
        if (items == null) throw new PeerError(where + " is neither an array nor null");
        var list = new List<GameContent.DataGood>();
        for (int i = 0; i < items.Count; i++)
        {
            if (items[i] == null) { list.Add(null); continue; }
            GameContent.DataGood g = Good(items[i], where + "[" + i + "]");
            if (byId.ContainsKey(g.id)) throw new PeerError("two list entries have the id " + g.id);
            byId.Add(g.id, g);
            list.Add(g);
        }
        return list;
    }

    Dictionary<int, GameContent.DataGood> Map(object value)
    {
        if (value == null) return null;
        var entries = value as List<object>;
        if (entries == null) throw new PeerError("goodsAll is neither an array nor null");
        var map = new Dictionary<int, GameContent.DataGood>();
        for (int i = 0; i < entries.Count; i++)
        {
            string where = "goodsAll[" + i + "]";
            var entry = Members(entries[i], where, new[] { "key", "value" }, new string[0]);
            int key = Int(entry["key"], where + ".key");
            if (map.ContainsKey(key)) throw new PeerError("goodsAll has the key " + key + " twice");
            map.Add(key, Mention(entry["value"], where + ".value"));
        }
        return map;
    }

    // A good named outside the lists: the one object with its id.
    GameContent.DataGood Mention(object value, string where)
    {
        if (value == null) return null;
        GameContent.DataGood g = Good(value, where);
        GameContent.DataGood known;
        if (!byId.TryGetValue(g.id, out known))
        {
            byId.Add(g.id, g);
            return g;
        }
        if (!Same(known, g)) throw new PeerError(where + " differs from the good described before with the id " + g.id);
        return known;
    }

    static bool Same(GameContent.DataGood a, GameContent.DataGood b)
    {
        return a.type == b.type && a.id == b.id && a.price == b.price && a.isSelected == b.isSelected &&
               a.isAvailable == b.isAvailable && a.isBought == b.isBought && a.imageName == b.imageName &&
               a.templatePath == b.templatePath;
    }

    static GameContent.DataGood Good(object value, string where)
    {
        var m = Members(value, where, GoodMembers, new string[0]);
        var g = new GameContent.DataGood();
        object type = m["type"];
        if (type is string && (string)type == "Simit") g.type = GameContent.DataGood.Type.Simit;
        else if (type is string && (string)type == "Tabak") g.type = GameContent.DataGood.Type.Tabak;
        else if (type is long) g.type = (GameContent.DataGood.Type)Int(type, where + ".type");
        else throw new PeerError(where + ".type is not \"Simit\", \"Tabak\" or a number");
        g.id = Int(m["id"], where + ".id");
        g.price = Int(m["price"], where + ".price");
        g.isSelected = Bool(m["isSelected"], where + ".isSelected");
        g.isAvailable = Bool(m["isAvailable"], where + ".isAvailable");
        g.isBought = Bool(m["isBought"], where + ".isBought");
        g.imageName = Text(m["imageName"], where + ".imageName");
        g.templatePath = Text(m["templatePath"], where + ".templatePath");
        return g;
    }

    // An object's members by name: every one of `required`, any of `optional`, nothing else.
    static Dictionary<string, object> Members(object value, string where, string[] required, string[] optional)
    {
        var o = value as JsonObject;
        if (o == null) throw new PeerError(where + " is not an object");
        var members = new Dictionary<string, object>();
        foreach (KeyValuePair<string, object> m in o.Members)
        {
            if (System.Array.IndexOf(required, m.Key) < 0 && System.Array.IndexOf(optional, m.Key) < 0)
                throw new PeerError(where + " has an unknown member \"" + m.Key + "\"");
            members.Add(m.Key, m.Value);
        }
        foreach (string name in required)
            if (!members.ContainsKey(name)) throw new PeerError(where + " has no member \"" + name + "\"");
        return members;
    }

    static int Int(object value, string where)
    {
        if (!(value is long)) throw new PeerError(where + " is not a whole number");
        long v = (long)value;
        if (v < int.MinValue || v > int.MaxValue) throw new PeerError(where + " = " + v + " does not fit in 32 bits");
        return (int)v;
    }

    static bool Bool(object value, string where)
    {
        if (!(value is bool)) throw new PeerError(where + " is not true or false");
        return (bool)value;
    }

    static string Text(object value, string where)
    {
        if (value != null && !(value is string)) throw new PeerError(where + " is neither a string nor null");
        return (string)value;
    }
}
