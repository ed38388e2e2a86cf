// The save record's types as the game declares them. Their names, nesting,
// member order and member types are written into every save file, so they
// stay exactly as they are. Compiled alone into the library whose identity a
// save file names: "Assembly-CSharp", version 0.0.0.0, no culture, no public
// key (so no version attribute, no signing and no namespace here).
using System;
using System.Collections.Generic;

public class GameContent
{
    [Serializable]
    public class DataGood
    {
        public enum Type { Simit = 0, Tabak = 1 }

        public Type type;
        public int id;
        public int price;
        public bool isSelected;
        public bool isAvailable;
        public bool isBought;
        public string imageName;
        public string templatePath;
    }
}

public class GameProgress
{
    [Serializable]
    public class Data
    {
        public List<GameContent.DataGood> goodsSimit;
        public List<GameContent.DataGood> goodsPlate;
        public Dictionary<int, GameContent.DataGood> goodsAll;
        public GameContent.DataGood selectedSimit;
        public GameContent.DataGood selectedPlate;
        public int scoreLast;
        public int scoreBest;
        public int scoreTotal;
        public string currentVersion;
    }
}
